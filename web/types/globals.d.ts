// The page's HTML opens the score file's database as it arrives (index.html).
declare var scoreDatabase: Promise<IDBDatabase>;
