// translations.js, which make_tables.py makes at build time: for each language, the Portuguese
// source text to its translation.
declare const translations: Readonly<Record<string, Readonly<Record<string, string>>>>;
export default translations;
