// ---- PostgreSQL: schemas, sequences, tables with COMMENT ON, keys, indexes and foreign keys added
// by ALTER TABLE ----

function FormsPG81() {
  return "";
}

// From 8.2 on, DROP takes IF EXISTS.
function FormsPG82() {
  return "DropIfExists";
}

// From 9.1 on, views take INSTEAD OF triggers.
function FormsPG91() {
  return "DropIfExists,ViewTriggers";
}

// A backslash makes the literal an escape string, so the text comes back whole whatever
// standard_conforming_strings says.
function Literal(text) {
  text = Text(text);
  if (text.indexOf("\\") < 0) return "'" + text.replace(/'/g, "''") + "'";
  return "E'" + text.replace(/\\/g, "\\\\").replace(/'/g, "''") + "'";
}

// Functions after the tables and views their bodies may read; 8.x and 9.x know procedures only as
// functions.
function OrderedTypes() {
  return [2024, 51000, 2002, 2005, 2028, 2015];
}

// The platform's own kinds that the object-type selection offers: [owner type, kind].
function OwnSelectedTypes() {
  return [[2001, 51000], [2005, 2032]];
}

function ScriptStart() {
  return "";
}

function ScriptEnd() {
  return "";
}

function DropStatement(kind, name, cascade) {
  return Terminated("DROP " + kind + (HasForm("DropIfExists") ? " IF EXISTS " : " ") + name +
                    (cascade ? " CASCADE" : ""));
}

function CommentOn(kind, name, text) {
  return Text(text) ? Terminated("COMMENT ON " + kind + " " + name + " IS " + Literal(text)) : "";
}

function CodeSchema(GeneratedObj, Flag) {
  var name = Q(GeneratedObj.Name);
  if (Flag & 1)
    return Drops("PERModel", "Schemas") ? Lines([Flag & 2 ? Heading("Drop schemas") : "", DropStatement("SCHEMA", name, true)]) : "";
  if (!Creates("PERModel", "Schemas")) return "";
  return Lines([Flag & 2 ? Heading("Schemas") : "", Expand(GeneratedObj, GeneratedObj.BeforeScript),
                Terminated("CREATE SCHEMA " + name), CommentOn("SCHEMA", name, Expand(GeneratedObj, GeneratedObj.Comments)),
                Expand(GeneratedObj, GeneratedObj.AfterScript)]);
}

// A sequence's number property: a whole number, written as it is; anything else would change the
// statement, so the run stops and names the sequence and the property.
function SequenceNumber(sequence, property) {
  var value = Text(sequence[property]).replace(/^\s+|\s+$/g, "");
  if (value !== "" && !/^[+-]?[0-9]{1,19}$/.test(value))
    throw new Error('The sequence "' + Text(sequence.Name) + '" has "' + value + '" as ' + property +
                    ", which is not a whole number.");
  return value;
}

function SequenceOptions(sequence) {
  var clauses = [["IncrementBy", "INCREMENT BY "], ["MinValue", "MINVALUE "], ["MaxValue", "MAXVALUE "],
                 ["StartWith", "START WITH "], ["Cache", "CACHE "]];
  var text = "";
  for (var i = 0; i < clauses.length; i++) {
    var value = SequenceNumber(sequence, clauses[i][0]);
    if (value !== "") text += " " + clauses[i][1] + value;
  }
  return text + (sequence.Cycle ? " CYCLE" : "");
}

function CodeSequence(object, mode) {
  var name = QName(object);
  if (mode & 1)
    return Drops("PERModel", "Sequences") ? Lines([mode & 2 ? Heading("Drop sequences") : "", DropStatement("SEQUENCE", name, true)]) : "";
  if (!Creates("PERModel", "Sequences")) return "";
  return Lines([mode & 2 ? Heading("Sequences") : "", Terminated("CREATE SEQUENCE " + name + SequenceOptions(object)),
                CommentOn("SEQUENCE", name, Expand(object, object.Comments))]);
}

function CodeView(GeneratedObj, Flag) {
  var name = QName(GeneratedObj);
  return ObjectCode(GeneratedObj, Flag, 2005, DropStatement("VIEW", name, true), {
    Statement: ViewStatement(GeneratedObj), After: CommentOn("VIEW", name, Expand(GeneratedObj, GeneratedObj.Comments))});
}

// A procedure or function: the user's CREATE statement; dropped and commented on by its name and
// parameter list.
function CodeRoutine(routine, flag, kind) {
  var sql = Expand(routine, routine.SQL);
  var name = QName(routine) + RoutineSignature(sql);
  return ObjectCode(routine, flag, kind, DropStatement("FUNCTION", name, true), {
    Statement: UserStatement(sql), After: CommentOn("FUNCTION", name, Expand(routine, routine.Comments))});
}

function CodeFunction(GeneratedObj, Flag) {
  return CodeRoutine(GeneratedObj, Flag, 2028);
}

function CodeProcedure(GeneratedObj, Flag) {
  return CodeRoutine(GeneratedObj, Flag, 2015);
}

// Table triggers and the INSTEAD OF triggers of views: the user's statement, commented on by name
// and owner.
function CodeTrigger(trigger, flag, kind) {
  return ObjectCode(trigger, flag, kind, "", {
    Statement: UserStatement(Expand(trigger, trigger.SQL)),
    After: CommentOn("TRIGGER " + Q(trigger.Name) + " ON", QName(trigger.Owner), Expand(trigger, trigger.Comments))});
}

function CodeTriggerEntity(GeneratedObj, Flag) {
  return CodeTrigger(GeneratedObj, Flag, 2016);
}

function CodeTriggerView(GeneratedObj, Flag) {
  if (!HasForm("ViewTriggers"))
    return LeftOutViewTrigger(GeneratedObj, Text(Instance.Model.ModelDef.Caption) + " has no triggers on views.");
  return CodeTrigger(GeneratedObj, Flag, 2032);
}

function ColumnDefinition(column, table) {
  var text = Q(column.Name) + " " + DataTypeOf(column);
  text += DefaultClause(column);
  if (column.NotNull) text += " NOT NULL";
  return text + CheckClause(column);
}

function CodeEntity(GeneratedObj, Flag) {
  var table = GeneratedObj, name = QName(table), parts = [], lines = [];
  if (Flag & 1) {
    if (!Drops("PERModel", "Entities")) return "";
    return Lines([Flag & 2 ? Heading("Drop tables") : "", DropStatement("TABLE", name, true)]);
  }
  if (!Creates("PERModel", "Entities")) return "";
  if (Flag & 2) lines.push(Heading("Tables"));
  lines.push(Expand(table, table.BeforeScript));
  parts = ColumnLines(table);
  var keysWanted = Creates("PEREntity", "Keys");
  var pk = PrimaryKeyOf(table);
  if (pk && keysWanted) parts.push("  CONSTRAINT " + Q(pk.Name) + " PRIMARY KEY (" + KeyColumns(pk).join(", ") + ")");
  if (keysWanted)
    AlternateKeys(table).forEach(function (key) {
      parts.push("  CONSTRAINT " + Q(key.Name) + " UNIQUE (" + KeyColumns(key).join(", ") + ")");
    });
  lines.push(Terminated("CREATE TABLE " + name + " (" + NL + parts.join("," + NL) + NL + ")"));
  lines.push(CommentOn("TABLE", name, Expand(table, table.Comments)));
  Each(table.Attributes, function (column) {
    lines.push(CommentOn("COLUMN", name + "." + Q(column.Name), Expand(column, column.Comments)));
  });
  if (keysWanted) {
    Each(table.Keys, function (key) {
      if (key.KeyItems.Count > 0) lines.push(CommentOn("CONSTRAINT " + Q(key.Name) + " ON", name, Expand(key, key.Comments)));
    });
  }
  if (Creates("PEREntity", "Indexes"))
    Each(table.Indexes, function (index) {
      var columns = IndexColumns(index);
      if (!columns.length) return;
      var indexName = table.Schema && Instance.UseQualifiedNames ? Q(table.Schema.Name) + "." + Q(index.Name) : Q(index.Name);
      lines.push(Terminated("CREATE " + (index.Unique ? "UNIQUE " : "") + "INDEX " + Q(index.Name) + " ON " +
                            name + " (" + columns.join(", ") + ")"));
      lines.push(CommentOn("INDEX", indexName, Expand(index, index.Comments)));
    });
  lines.push(Expand(table, table.AfterScript));
  return Lines(lines);
}

function CodeRelation(relation, mode) {
  var clause = ForeignKeyClause(relation);
  if (!clause) return "";
  var child = QName(relation.ChildEntity);
  return Lines([mode & 2 ? Heading("Foreign keys") : "", Terminated("ALTER TABLE " + child + " ADD " + clause),
                CommentOn("CONSTRAINT " + Q(relation.Name) + " ON", child, Expand(relation, relation.Comments))]);
}

// Users and groups are roles; a user logs in, a group does not.
function DropUser(user) {
  return DropStatement("ROLE", Q(user.Name), false);
}

function DropGroup(group) {
  return DropStatement("ROLE", Q(group.Name), false);
}

function CreateGroup(group) {
  return Terminated("CREATE ROLE " + Q(group.Name));
}

function CreateUser(user) {
  return Terminated("CREATE ROLE " + Q(user.Name) + " LOGIN");
}

function GroupMember(group, user) {
  return Terminated("GRANT " + Q(group.Name) + " TO " + Q(user.Name));
}

function Grantee(grantee) {
  return Q(grantee.Name);
}

function GrantTarget(object) {
  switch (object.ObjectType) {
    case 2002: case 2005: return "TABLE " + QName(object);
    case 2015: case 2028: return "FUNCTION " + QName(object) + RoutineSignature(Expand(object, object.SQL));
    case 2024: return "SCHEMA " + Q(object.Name);
    case 51000: return "SEQUENCE " + QName(object);
  }
  return "";
}
