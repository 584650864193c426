SELECT a, b AS c, f(10), g(1) FROM s.t WHERE a = 1 AND b <> 'x' ORDER BY a;
