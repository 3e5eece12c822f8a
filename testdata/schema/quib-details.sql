-- Details database of the quotation-puzzle app.
CREATE TABLE puzzle_details (
  puzzle_id INTEGER PRIMARY KEY,
  pretty_quote TEXT NOT NULL,
  pretty_source TEXT NOT NULL,
  uses_text_in_round_brackets INTEGER,
  ignore_numbers_in_quote INTEGER,
  clues TEXT NOT NULL,
  key_type,
  solution TEXT NOT NULL
);
