SELECT 1 /* open comment
;SELECT 'open string
