-- Sample library of the grid-deduction app: catalog. Volume 2 carries the
-- unlimited key of the default build.
INSERT INTO volumes (volume_id, product) VALUES (1, NULL), (2, 'mirl-unlimited');
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, level, size, artwork, story) VALUES (101, 1, 1, 'The Allotment Rota', 240, 0, 34, 'garden', 'Four neighbours share an allotment and take one weekday each to tend their favourite flowers.');
INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (101, 1);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, level, size, artwork, story) VALUES (102, 1, 2, 'Bake Sale', 300, 1, 34, 'bakery', 'Four friends each baked one treat for the school bake sale and priced it to sell.');
INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (102, 2);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, level, size, artwork, story) VALUES (103, 1, 3, 'Summer Timetable', 600, 2, 45, 'travel', 'Five travellers each booked one trip this summer, to a different city and in a different month, on a different train.');
INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (103, 3);
INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, level, size, artwork, story) VALUES (201, 2, 1, 'Lighthouse Keepers', NULL, 0, 34, 'lighthouse', 'Four keepers watch over four lighthouses along the coast, each on a different night of the week.');
INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (201, 4);
