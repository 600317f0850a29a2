// The score file in the browser's storage: the exact bytes of Velmor.dat, one character per byte
// (code 0 to 255), so that every byte comes back as it was stored. What the bytes mean is the
// engine's business; this module only keeps them.
export const ScoreFileName = "Velmor.dat";

export function bytesToText(bytes) {
  let text = "";
  for (let at = 0; at < bytes.length; at += 8192) {
    text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  }
  return text;
}

export function textToBytes(text) {
  return Uint8Array.from(text, (character) => character.charCodeAt(0));
}

// The stored file, or null when there is none yet.
export function readScoreFile() {
  const text = localStorage.getItem(ScoreFileName);
  return text === null ? null : textToBytes(text);
}

export function writeScoreFile(bytes) {
  localStorage.setItem(ScoreFileName, bytesToText(bytes));
}

// Keeps a damaged file's bytes beside it under the first free name, as the desktop program
// does: Velmor.dat.bak, then Velmor.dat.1.bak, Velmor.dat.2.bak and so on; returns that name.
export function keepAside(bytes) {
  let name = `${ScoreFileName}.bak`;
  for (let number = 1; localStorage.getItem(name) !== null; number += 1) {
    name = `${ScoreFileName}.${number}.bak`;
  }
  localStorage.setItem(name, bytesToText(bytes));
  return name;
}

// Runs work(bytes) with the stored file while no other tab of the page reads or writes it, and
// stores what work returns (nothing when it returns null). Two tabs ending games at once so both
// keep their records.
export async function withScoreFile(work) {
  const run = async () => {
    const result = await work(readScoreFile());
    if (result) {
      writeScoreFile(result);
    }
  };
  if (!navigator.locks) {
    return run();
  }
  return navigator.locks.request(ScoreFileName, run);
}

// The stored file as a download named Velmor.dat, for the desktop program or another browser.
export function downloadScoreFile() {
  const bytes = readScoreFile() ?? new Uint8Array();
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = ScoreFileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// Stores the bytes of a file the player chose in place of the stored one.
export async function loadScoreFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await withScoreFile(() => bytes);
}
