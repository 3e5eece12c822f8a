-- Details database of the grid-deduction app.
CREATE TABLE puzzle_details (
  puzzle_id INTEGER PRIMARY KEY,
  clues TEXT NOT NULL,
  solution TEXT NOT NULL,
  labels TEXT NOT NULL,
  answer_text TEXT NOT NULL
);
