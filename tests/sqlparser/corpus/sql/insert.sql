-- line comment
INSERT INTO t (a, b) VALUES (1, 'it''s'), (2, NULL);
/* block
 comment */ INSERT INTO t SELECT * FROM u;
