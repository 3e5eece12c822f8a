-- A state database written by an older version of the app: puzzle_states
-- has the saved progress under "moves", an "is_solved" flag, and no
-- "is_hidden" column. Load into an empty state file before the query layer
-- first opens it.
--
--   puzzle  moves        is_solved  award  time_taken
--   101     '[1,2,3]'    0          NULL   42.5
--   102     NULL         1          1      100   (no-hints solve)
--   104     NULL         1          0      700
--
-- Over a catalog that gives 102 an expert time of 100 or more, the first
-- open also turns 102 into an expert solve, one second later.
CREATE TABLE puzzle_states (
  puzzle_id INTEGER PRIMARY KEY NOT NULL,
  last_modified_at DATETIME NOT NULL CHECK (last_modified_at >= 0),
  time_taken REAL NOT NULL CHECK (time_taken >= 0),
  hints_taken INTEGER NOT NULL CHECK (hints_taken >= 0),
  moves TEXT,
  is_solved INTEGER NOT NULL DEFAULT 0 CHECK (is_solved IN (0, 1)),
  award INTEGER CHECK (award IS NULL OR award IN (0, 1, 2))
);
INSERT INTO puzzle_states (puzzle_id, last_modified_at, time_taken, hints_taken, moves, is_solved, award)
VALUES
  (101, 1700000000, 42.5, 2, '[1,2,3]', 0, NULL),
  (102, 1700000100, 100, 0, NULL, 1, 1),
  (104, 1700000200, 700, 3, NULL, 1, 0);
