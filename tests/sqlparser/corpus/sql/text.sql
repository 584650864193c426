SELECT 'café 日本 😀' AS été FROM t;
SELECT $$dollar; quoted$$, $tag$ x $tag$ FROM t;
SELECT "quoted ""id""" FROM `back`;
