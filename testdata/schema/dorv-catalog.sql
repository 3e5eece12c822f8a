-- Catalog database of the grid-deduction app: the tables and columns the core reads.
CREATE TABLE volumes (volume_id INTEGER PRIMARY KEY, product TEXT);
CREATE TABLE puzzles (
  puzzle_id INTEGER PRIMARY KEY,
  volume_id INTEGER NOT NULL,
  in_volume_position INTEGER NOT NULL,
  title TEXT NOT NULL,
  expert_time REAL,
  level INTEGER NOT NULL,
  size INTEGER NOT NULL,
  artwork TEXT NOT NULL,
  story TEXT NOT NULL
);
CREATE TABLE puzzles_raw (puzzle_id INTEGER PRIMARY KEY, story_id INTEGER);
