// The score file in the browser's storage: the exact bytes of Velmor.dat, kept as bytes in the
// page's IndexedDB database under the file's name, its copies beside it under theirs. What the
// bytes mean is the engine's business; this module only keeps them, and says when it could not.
//
// Every change is one transaction, done only when the browser says it is complete, and asked to be
// on the disk by then ("strict"): a save the player is told of is stored, and one that fails
// leaves the stored bytes as they were. Transactions on the same store run one after another, so
// two tabs ending their games at once both keep their records, whatever the page is served over.
//
// Where the browser refuses the page any storage, the files live in the tab, for as long as it is
// open, and can still be downloaded.

// The page's HTML opens the database as it arrives (self.scoreDatabase), handed over to this module
// once, and can open it again (self.openScoreDatabase) once the browser has closed it; this is its
// one store.
const Files = "files";

let scoreFileName = "";
/** @type {(same: string[], taken: string[]) => string} */
let copyNameFor = () => "";
/** @type {Promise<IDBDatabase> | null} */
let database = null;
/** @type {Map<string, unknown> | null} */
let tabFiles = null;
// Other tabs of the page hear of each change, so their menus show it.
const news = "BroadcastChannel" in self ? new BroadcastChannel("Velmor") : null;

// The name the engine gives the score file, which storage and downloads use from then on, and
// how it names a damaged file's copy: nameCopy(same, taken) is given the stored names that hold
// the copy's bytes and those that hold others.
export function nameScoreFile(name, nameCopy) {
  scoreFileName = name;
  copyNameFor = nameCopy;
}

// A failure of the storage that the player is told of: full, or refused (blocked, cleared,
// closed, aborted), or something other than bytes stored where the score file should be, or the
// files kept by a newer version of the game, whose database this page cannot open.
export class StorageFailure extends Error {
  /** @param {"full" | "refused" | "notBytes" | "newer"} kind */
  constructor(kind, cause) {
    super(`score file storage: ${kind}`, { cause });
    this.kind = kind;
  }
}

const Kinds = { QuotaExceededError: "full", VersionError: "newer" };

/** @returns {StorageFailure} */
const failureOf = (error) => error instanceof StorageFailure ? error
  : new StorageFailure(Kinds[error?.name] ?? "refused", error);

// The kind of storage failure an error of this module's calls was.
export const failureKind = (error) => failureOf(error).kind;

function opened() {
  database ??= self.scoreDatabase ?? self.openScoreDatabase();
  self.scoreDatabase = null;
  return database.then((db) => {
    // Cleared site data or a newer page closes the connection: the next change opens it again,
    // or, where a newer version of the game has opened the files, hears that it cannot.
    db.onclose = () => { database = null; };
    db.onversionchange = (event) => {
      db.close();
      database = null;
      if (event.newVersion !== null && event.newVersion > db.version) {
        heardOfNewer();
      }
    };
    return db;
  }, (error) => {
    database = null;
    throw error;
  });
}

// True when the browser lets the page keep nothing: the files then live in the tab. Fails with a
// StorageFailure "newer" when the files are a newer version's, which are never set aside for
// files in the tab.
export async function storageRefused() {
  if (tabFiles === null) {
    try {
      await opened();
    } catch (error) {
      if (failureKind(error) === "newer") {
        throw failureOf(error);
      }
      tabFiles = new Map();
    }
  }
  return tabFiles !== null;
}

let heardOfNewer = () => {};
// Runs newer() when a newer version of the game, in another tab, has opened the stored files:
// from then on this page can neither read nor write them.
export function onNewerVersion(newer) {
  heardOfNewer = newer;
}

// The bytes of a stored value: bytes as stored, or those of a buffer or a text kept in their
// place; a value of any other kind is not read as a file.
function bytesOf(value) {
  if (value === undefined || value === null) {
    return null;
  }
  if (value instanceof Uint8Array) {
    return value;
  }
  if (value instanceof ArrayBuffer) {
    return new Uint8Array(value);
  }
  if (ArrayBuffer.isView(value)) {
    return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  }
  if (typeof value === "string") {
    return new TextEncoder().encode(value);
  }
  throw new StorageFailure("notBytes");
}

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// The files of one transaction: what work reads and writes through them is one change.
function databaseFiles(store) {
  return {
    // What is stored under a name, as it was stored, whatever its kind (null: nothing).
    readValue: async (name) => (await done(store.get(name))) ?? null,
    write: (name, value) => done(store.put(value, name)),
    remove: (name) => done(store.delete(name)),
    names: async () => /** @type {string[]} */ (await done(store.getAllKeys())),
  };
}

const tabStore = {
  readValue: async (name) => tabFiles.get(name) ?? null,
  write: async (name, value) => { tabFiles.set(name, value); },
  remove: async (name) => { tabFiles.delete(name); },
  names: async () => [...tabFiles.keys()],
};

// A transaction on the files. A connection closed meanwhile is opened again, once.
async function begin(mode) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      return (await opened()).transaction(Files, mode, { durability: "strict" });
    } catch (error) {
      database = null;
      if (attempt > 0 || !(error instanceof DOMException && error.name === "InvalidStateError")) {
        throw failureOf(error);
      }
    }
  }
}

// Runs work(files) as one transaction and gives what it gave once the transaction is complete;
// fails with a StorageFailure, having changed nothing, when any step of it fails.
async function transact(mode, work) {
  if (tabFiles) {
    return work(tabStore);
  }
  const transaction = await begin(mode);
  const complete = new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onabort = () => reject(transaction.error);
  });
  complete.catch(() => {});
  try {
    const result = await work(databaseFiles(transaction.objectStore(Files)));
    await complete;
    return result;
  } catch (error) {
    try {
      transaction.abort();
    } catch {
      // It had already ended.
    }
    // The abort's own reason (a full store) says more than the request it failed.
    throw failureOf(await complete.then(() => error, (aborted) => aborted ?? error));
  }
}

const same = (a, b) => a.length === b.length && a.every((byte, at) => byte === b[at]);

// Keeps the score file's value beside it, under the name the engine chooses from what each stored
// file holds: one that holds the same bytes serves again, and a free one takes them. Gives that
// name.
async function keepAside(files, value) {
  const bytes = bytesOfOrNull(value);
  const holding = { same: [], taken: [] };
  for (const name of await files.names()) {
    const kept = name === scoreFileName ? null : bytesOfOrNull(await files.readValue(name));
    holding[bytes && kept && same(kept, bytes) ? "same" : "taken"].push(name);
  }
  const name = copyNameFor(holding.same, holding.taken);
  if (!holding.same.includes(name)) {
    await files.write(name, bytes ? Uint8Array.from(bytes) : value);
  }
  return name;
}

function bytesOfOrNull(value) {
  try {
    return bytesOf(value);
  } catch {
    return null;
  }
}

// At most the bytes the engine reads: one past the largest score file, a value larger than that
// being damaged whatever follows.
let largest = Infinity;
export function limitScoreFiles(bytes) {
  largest = bytes + 1;
}
const limited = (bytes) => bytes && bytes.length > largest ? bytes.subarray(0, largest) : bytes;

// The stored score file read as the engine reads it: read(bytes) is given its bytes (null when
// none is stored yet) and says whether they are damaged; damaged bytes are kept aside at once,
// before anything could replace them. Gives the copy's name, or "". Fails with a StorageFailure.
export async function readScoreFile(read) {
  const stored = await transact("readonly", (files) => files.readValue(scoreFileName));
  return read(limited(bytesOf(stored))) ? keepCopy(stored) : "";
}

const keepCopy = (value) => transact("readwrite", (files) => keepAside(files, value));

async function changeScoreFile(work) {
  const copy = await transact("readwrite", work);
  news?.postMessage("changed");
  return copy;
}

// A game's record: record(bytes) is given the stored score file's bytes, read afresh (null when
// none is stored), and gives what to store in their place (null: nothing) and whether they were
// damaged, to be kept aside first. One transaction, whole or not at all; gives the name of the
// copy kept, or "". Fails with a StorageFailure, having stored nothing.
export function recordInScoreFile(record) {
  return changeScoreFile(async (files) => {
    const stored = await files.readValue(scoreFileName);
    const { store, damaged } = record(limited(bytesOf(stored)));
    const copy = damaged ? await keepAside(files, stored) : "";
    if (store) {
      await files.write(scoreFileName, Uint8Array.from(store));
    }
    return copy;
  });
}

// Puts bytes in place of the stored score file, whatever that holds: it is kept aside first.
// Gives the copy's name, or "" when nothing was stored. Fails with a StorageFailure, having
// changed nothing.
export function replaceScoreFile(bytes) {
  return changeScoreFile(async (files) => {
    const stored = await files.readValue(scoreFileName);
    const copy = stored !== null ? await keepAside(files, stored) : "";
    await files.write(scoreFileName, Uint8Array.from(bytes));
    return copy;
  });
}

// The logs of the games are kept beside the score file, as in the desktop's folder of that name.
const GamesFolder = "games/";

// Whether a stored file is a game's log.
export const isGameLog = (name) => name.startsWith(GamesFolder);

// A lost game's log kept under its name, and the logs forget(names) gives of the names kept then
// removed. One transaction, whole or not at all. Fails with a StorageFailure, having changed
// nothing.
export function keepGameLog({ name, bytes }, forget) {
  return transact("readwrite", async (files) => {
    await files.write(GamesFolder + name, Uint8Array.from(bytes));
    const kept = (await files.names()).filter(isGameLog).map((stored) => stored.slice(GamesFolder.length));
    for (const forgotten of forget(kept)) {
      await files.remove(GamesFolder + forgotten);
    }
  });
}

// What the page keeps for its table server, beside the score file as the desktop keeps it there.
const TablesFile = "Velmor.tables";

// Its bytes, or null when nothing is kept. Fails with a StorageFailure.
export async function readTablesKeeping() {
  return bytesOfOrNull(await transact("readonly", (files) => files.readValue(TablesFile)));
}

// Stored in place of what was kept, in one transaction. Fails with a StorageFailure.
export function keepTablesKeeping(bytes) {
  return transact("readwrite", (files) => files.write(TablesFile, Uint8Array.from(bytes)));
}

// Runs changed() whenever another tab of the page has changed the stored files.
export function onChangeElsewhere(changed) {
  if (news) {
    news.onmessage = () => changed();
  }
}

// Asks the browser to keep the records for good, and tells whether it does: "kept", "mayGo"
// (the browser may clear them when it runs short of room) or "tab" (they go with the tab).
export async function persistence({ ask }) {
  if (tabFiles) {
    return "tab";
  }
  const storage = navigator.storage;
  if (!storage?.persisted) {
    return "mayGo";
  }
  try {
    return (await storage.persisted()) || (ask && (await storage.persist())) ? "kept" : "mayGo";
  } catch {
    return "mayGo";
  }
}

// The names of every stored file, the score file's among them once a record is stored. Fails
// with a StorageFailure.
export function storedNames() {
  return transact("readonly", (files) => files.names());
}

// A stored file (the score file or a copy) as a download under its name, for the desktop program
// or another browser; fallback gives the bytes when nothing is stored under that name.
export async function downloadFile(name, fallback) {
  const value = await transact("readonly", (files) => files.readValue(name));
  const bytes = value === null ? fallback() : bytesOfOrNull(value) ?? new Uint8Array();
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}
