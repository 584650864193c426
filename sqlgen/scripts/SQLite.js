// ---- SQLite: keys and foreign keys stay inside CREATE TABLE, which is the only place that takes
// them; comments are kept as comment lines inside the statement, which SQLite stores with it ----

function FormsSL37() {
  return "DropIfExists";
}

function OrderedTypes() {
  return [2002];
}

function ScriptStart() {
  return Terminated("PRAGMA foreign_keys = OFF");
}

function ScriptEnd() {
  return Terminated("PRAGMA foreign_keys = ON");
}

function CodeSchema(GeneratedObj, Flag) {
  return "";
}

function CodeSequence(object, mode) {
  return "";
}

function ColumnDefinition(column, table) {
  var text = Q(column.Name) + " " + DataTypeOf(column);
  if (column.NotNull) text += " NOT NULL";
  text += DefaultClause(column) + CheckClause(column);
  return text;
}

function CodeEntity(GeneratedObj, Flag) {
  var table = GeneratedObj, parts = [], lines = [];
  if (Flag & 1) {
    if (!Drops("PERModel", "Entities")) return "";
    if (Flag & 2) lines.push(Heading("Drop tables"));
    lines.push(Terminated("DROP TABLE IF EXISTS " + QName(table)));
    return lines.join(NL);
  }
  if (!Creates("PERModel", "Entities")) return "";
  if (Flag & 2) lines.push(Heading("Tables"));
  if (Text(table.BeforeScript)) lines.push(Text(table.BeforeScript));
  Each(table.Attributes, function (column) {
    var part = "  " + ColumnDefinition(column, table);
    if (Text(column.Comments)) part = CommentLines(column.Comments, "  ") + NL + part;
    parts.push(part);
  });
  var keysWanted = Creates("PEREntity", "Keys");
  var pk = PrimaryKeyOf(table);
  if (pk && keysWanted) parts.push("  CONSTRAINT " + Q(pk.Name) + " PRIMARY KEY (" + KeyColumns(pk).join(", ") + ")");
  if (keysWanted)
    AlternateKeys(table).forEach(function (key) {
      parts.push("  CONSTRAINT " + Q(key.Name) + " UNIQUE (" + KeyColumns(key).join(", ") + ")");
    });
  if (Instance.IgnoreSelection || Creates("PERModel", "Relations"))
    // The table's own relationships, not every one of the model.
    Each(table.Relations, function (relation) {
      if (relation.ChildEntity.Id != table.Id || !RelationIsWritten(relation)) return;
      var clause = ForeignKeyClause(relation);
      if (!clause) return;
      if (Text(relation.Comments)) parts.push(CommentLines(relation.Comments, "  ") + NL + "  " + clause);
      else parts.push("  " + clause);
    });
  // The table's comment opens the statement, so SQLite keeps it with the table.
  var comment = Text(table.Comments) ? CommentLines(table.Comments, "  ") + NL : "";
  lines.push(Terminated("CREATE TABLE " + QName(table) + " (" + NL + comment + parts.join("," + NL) + NL + ")"));
  if (Creates("PEREntity", "Indexes"))
    Each(table.Indexes, function (index) {
      var columns = IndexColumns(index);
      if (!columns.length) return;
      if (Text(index.Comments)) lines.push(CommentLines(index.Comments));
      lines.push(Terminated("CREATE " + (index.Unique ? "UNIQUE " : "") + "INDEX " + Q(index.Name) + " ON " +
                            QName(table) + " (" + columns.join(", ") + ")"));
    });
  if (Text(table.AfterScript)) lines.push(Text(table.AfterScript));
  return lines.join(NL);
}

// The foreign keys are written with their child tables.
function CodeRelation(relation, mode) {
  return "";
}
