CREATE VIEW v AS SELECT "Orders"."Amount", o.Amount FROM Orders o
WHERE o.Note = 'Orders' /* Orders */ AND Amount > 0; -- end