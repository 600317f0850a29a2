// settings.js, which make_tables.py makes at build time: the fixed texts of ui/settings.h by name.
export const settings: Readonly<Record<string, string>>;
