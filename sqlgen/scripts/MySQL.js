// ---- MySQL: tables with their keys and COMMENT clauses, indexes, foreign keys added by ALTER TABLE;
// the foreign-key checks are off while the script drops and creates ----

function FormsMY50() {
  return "";
}

// From 5.5 on, an index takes a COMMENT.
function FormsMY55() {
  return "IndexComment";
}

// Backslashes are escapes in MySQL's string literals unless the server is told otherwise.
function Literal(text) {
  return "'" + Text(text).replace(/\\/g, "\\\\").replace(/'/g, "''") + "'";
}

function OrderedTypes() {
  return [2002];
}

function ScriptStart() {
  return Terminated("SET FOREIGN_KEY_CHECKS = 0");
}

function ScriptEnd() {
  return Terminated("SET FOREIGN_KEY_CHECKS = 1");
}

function CodeSchema(GeneratedObj, Flag) {
  return "";
}

function CodeSequence(object, mode) {
  return "";
}

function CommentClause(text) {
  return Text(text) ? " COMMENT " + Literal(text) : "";
}

function ColumnDefinition(column, table) {
  var text = Q(column.Name) + " " + DataTypeOf(column);
  text += column.NotNull ? " NOT NULL" : " NULL";
  text += DefaultClause(column) + CommentClause(column.Comments);
  return Text(column.CheckConstraint) ? text + " CHECK (" + Text(column.CheckConstraint) + ")" : text;
}

function CodeEntity(GeneratedObj, Flag) {
  var table = GeneratedObj, name = QName(table), lines = [];
  if (Flag & 1) {
    if (!Drops("PERModel", "Entities")) return "";
    return Lines([Flag & 2 ? Heading("Drop tables") : "", Terminated("DROP TABLE IF EXISTS " + name)]);
  }
  if (!Creates("PERModel", "Entities")) return "";
  if (Flag & 2) lines.push(Heading("Tables"));
  lines.push(Text(table.BeforeScript));
  var parts = ColumnLines(table);
  var keysWanted = Creates("PEREntity", "Keys");
  var pk = PrimaryKeyOf(table);
  if (pk && keysWanted) parts.push("  PRIMARY KEY (" + KeyColumns(pk).join(", ") + ")");
  if (keysWanted)
    AlternateKeys(table).forEach(function (key) {
      parts.push("  CONSTRAINT " + Q(key.Name) + " UNIQUE KEY (" + KeyColumns(key).join(", ") + ")");
    });
  var comment = Text(table.Comments) ? NL + "COMMENT = " + Literal(table.Comments) : "";
  lines.push(Terminated("CREATE TABLE " + name + " (" + NL + parts.join("," + NL) + NL + ")" + comment));
  if (Creates("PEREntity", "Indexes"))
    Each(table.Indexes, function (index) {
      var columns = IndexColumns(index);
      if (!columns.length) return;
      var statement = "CREATE " + (index.Unique ? "UNIQUE " : "") + "INDEX " + Q(index.Name) + " ON " + name +
                      " (" + columns.join(", ") + ")";
      if (HasForm("IndexComment")) statement += CommentClause(index.Comments);
      else if (Text(index.Comments)) lines.push(CommentLines(index.Comments));
      lines.push(Terminated(statement));
    });
  lines.push(Text(table.AfterScript));
  return Lines(lines);
}

function CodeRelation(relation, mode) {
  var clause = ForeignKeyClause(relation);
  if (!clause) return "";
  return Lines([mode & 2 ? Heading("Foreign keys") : "", Text(relation.Comments) ? CommentLines(relation.Comments) : "",
                Terminated("ALTER TABLE " + QName(relation.ChildEntity) + " ADD " + clause)]);
}
