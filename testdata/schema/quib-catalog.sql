-- Catalog database of the quotation-puzzle app: the tables and columns the core reads.
CREATE TABLE publishers (publisher_id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE volume_sets (volume_set_id INTEGER PRIMARY KEY, publisher_id INTEGER NOT NULL);
CREATE TABLE volumes (
  volume_id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  artwork TEXT NOT NULL,
  language TEXT NOT NULL,
  volume_set_id INTEGER NOT NULL
);
CREATE TABLE puzzles (
  puzzle_id INTEGER PRIMARY KEY,
  volume_id INTEGER NOT NULL,
  in_volume_position INTEGER NOT NULL,
  title TEXT,
  expert_time REAL,
  difficulty INTEGER NOT NULL
);
