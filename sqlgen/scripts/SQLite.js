// ---- SQLite: keys and foreign keys stay inside CREATE TABLE, which is the only place that takes
// them; comments are kept as comment lines inside the statement, which SQLite stores with it ----

function FormsSL37() {
  return "DropIfExists";
}

// SQLite has no procedures or functions of its own.
function OrderedTypes() {
  return [2002, 2005];
}

function CodeFunction(GeneratedObj, Flag) {
  return "";
}

function CodeProcedure(GeneratedObj, Flag) {
  return "";
}

function CodeView(GeneratedObj, Flag) {
  var view = GeneratedObj, comments = Expand(view, view.Comments);
  return ObjectCode(view, Flag, 2005, Terminated("DROP VIEW IF EXISTS " + QName(view)), {
    Before: comments ? CommentLines(comments) : "", Statement: ViewStatement(view)});
}

// Table triggers and the INSTEAD OF triggers of views: the user's statement, the comments before it.
function CodeTrigger(trigger, flag, kind) {
  var comments = Expand(trigger, trigger.Comments);
  return ObjectCode(trigger, flag, kind, "", {
    Before: comments ? CommentLines(comments) : "", Statement: UserStatement(Expand(trigger, trigger.SQL))});
}

function CodeTriggerEntity(GeneratedObj, Flag) {
  return CodeTrigger(GeneratedObj, Flag, 2016);
}

function CodeTriggerView(GeneratedObj, Flag) {
  return CodeTrigger(GeneratedObj, Flag, 2032);
}

// The platform's own kinds that the object-type selection offers: [owner type, kind].
function OwnSelectedTypes() {
  return [[2005, 2032]];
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
  if (Expand(table, table.BeforeScript)) lines.push(Expand(table, table.BeforeScript));
  Each(table.Attributes, function (column) {
    var part = "  " + ColumnDefinition(column, table);
    var columnComments = Expand(column, column.Comments);
    if (columnComments) part = CommentLines(columnComments, "  ") + NL + part;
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
      var relationComments = Expand(relation, relation.Comments);
      if (relationComments) parts.push(CommentLines(relationComments, "  ") + NL + "  " + clause);
      else parts.push("  " + clause);
    });
  // The table's comment opens the statement, so SQLite keeps it with the table.
  var tableComments = Expand(table, table.Comments);
  var comment = tableComments ? CommentLines(tableComments, "  ") + NL : "";
  lines.push(Terminated("CREATE TABLE " + QName(table) + " (" + NL + comment + parts.join("," + NL) + NL + ")"));
  if (Creates("PEREntity", "Indexes"))
    Each(table.Indexes, function (index) {
      var columns = IndexColumns(index);
      if (!columns.length) return;
      var indexComments = Expand(index, index.Comments);
      if (indexComments) lines.push(CommentLines(indexComments));
      lines.push(Terminated("CREATE " + (index.Unique ? "UNIQUE " : "") + "INDEX " + Q(index.Name) + " ON " +
                            QName(table) + " (" + columns.join(", ") + ")"));
    });
  if (Expand(table, table.AfterScript)) lines.push(Expand(table, table.AfterScript));
  return lines.join(NL);
}

// The foreign keys are written with their child tables.
function CodeRelation(relation, mode) {
  return "";
}

// SQLite has no users and no grants.
function CodeUsers(model, drop) {
  return "";
}

function CodeGrants(model) {
  return "";
}
