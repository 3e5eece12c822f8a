-- Sample library of the quotation-puzzle app: catalog.
-- Quotations are in the public domain.
INSERT INTO publishers (publisher_id, name) VALUES (1, 'Harbour Lane Press'), (2, 'Ediciones del Faro');
INSERT INTO volume_sets (volume_set_id, publisher_id) VALUES (1, 1), (2, 2);
INSERT INTO volumes (volume_id, title, artwork, language, volume_set_id) VALUES
  (10, 'Classic Lines', 'volume-classic', 'en', 1),
  (11, 'Great Novels', 'volume-novels', 'en', 1),
  (20, 'Clásicos', 'volume-clasicos', 'es', 2);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) VALUES (1001, 10, 1, 'A Question of Being', 420, 1);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) VALUES (1002, 10, 2, NULL, 600, 2);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) VALUES (1003, 11, 1, 'Happy Families', NULL, 3);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) VALUES (2001, 20, 1, 'Un lugar de la Mancha', 480, 1);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) VALUES (2002, 20, 2, 'Caminante', 540, 2);
