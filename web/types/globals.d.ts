// The page's HTML opens the score file's database as it arrives, and can open it again once the
// browser has closed it (index.html).
declare var scoreDatabase: Promise<IDBDatabase> | null;
declare var openScoreDatabase: () => Promise<IDBDatabase>;
