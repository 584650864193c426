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
  return [2002, 2005, 2028, 2015];
}

// A routine or trigger body holds semicolons: the client's DELIMITER switches, for the one statement,
// to a mark that the text does not hold, and back.
function Delimited(text) {
  text = Text(text).replace(/\s+$/, "");
  // The user's own DELIMITER lines are kept as written.
  if (/^\s*DELIMITER\s/i.test(text)) return text;
  var terminator = Text(Instance.Terminator) || ";";
  if (text.slice(-terminator.length) === terminator) text = text.slice(0, -terminator.length);
  if (text === "") return "";
  var mark = "$$";
  while (text.indexOf(mark) >= 0) mark += "$";
  return Lines(["DELIMITER " + mark, text + mark, "DELIMITER " + terminator]);
}

function CodeView(GeneratedObj, Flag) {
  var view = GeneratedObj, comments = Expand(view, view.Comments);
  return ObjectCode(view, Flag, 2005, Terminated("DROP VIEW IF EXISTS " + QName(view)), {
    Before: comments ? CommentLines(comments) : "", Statement: ViewStatement(view)});
}

function CodeRoutine(routine, flag, kind, keyword) {
  var comments = Expand(routine, routine.Comments);
  return ObjectCode(routine, flag, kind, Terminated("DROP " + keyword + " IF EXISTS " + QName(routine)), {
    Before: comments ? CommentLines(comments) : "", Statement: Delimited(Expand(routine, routine.SQL))});
}

function CodeFunction(GeneratedObj, Flag) {
  return CodeRoutine(GeneratedObj, Flag, 2028, "FUNCTION");
}

function CodeProcedure(GeneratedObj, Flag) {
  return CodeRoutine(GeneratedObj, Flag, 2015, "PROCEDURE");
}

function CodeTriggerEntity(GeneratedObj, Flag) {
  var trigger = GeneratedObj, comments = Expand(trigger, trigger.Comments);
  return ObjectCode(trigger, Flag, 2016, "", {
    Before: comments ? CommentLines(comments) : "", Statement: Delimited(Expand(trigger, trigger.SQL))});
}

function CodeTriggerView(GeneratedObj, Flag) {
  return LeftOutViewTrigger(GeneratedObj, "MySQL has no triggers on views.");
}

// The platform's own kinds that the object-type selection offers: [owner type, kind].
function OwnSelectedTypes() {
  return [];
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
  text += DefaultClause(column) + CommentClause(Expand(column, column.Comments));
  var check = Expand(column, column.CheckConstraint);
  return check ? text + " CHECK (" + check + ")" : text;
}

function CodeEntity(GeneratedObj, Flag) {
  var table = GeneratedObj, name = QName(table), lines = [];
  if (Flag & 1) {
    if (!Drops("PERModel", "Entities")) return "";
    return Lines([Flag & 2 ? Heading("Drop tables") : "", Terminated("DROP TABLE IF EXISTS " + name)]);
  }
  if (!Creates("PERModel", "Entities")) return "";
  if (Flag & 2) lines.push(Heading("Tables"));
  lines.push(Expand(table, table.BeforeScript));
  var parts = ColumnLines(table);
  var keysWanted = Creates("PEREntity", "Keys");
  var pk = PrimaryKeyOf(table);
  if (pk && keysWanted) parts.push("  PRIMARY KEY (" + KeyColumns(pk).join(", ") + ")");
  if (keysWanted)
    AlternateKeys(table).forEach(function (key) {
      parts.push("  CONSTRAINT " + Q(key.Name) + " UNIQUE KEY (" + KeyColumns(key).join(", ") + ")");
    });
  var tableComments = Expand(table, table.Comments);
  var comment = tableComments ? NL + "COMMENT = " + Literal(tableComments) : "";
  lines.push(Terminated("CREATE TABLE " + name + " (" + NL + parts.join("," + NL) + NL + ")" + comment));
  if (Creates("PEREntity", "Indexes"))
    Each(table.Indexes, function (index) {
      var columns = IndexColumns(index);
      if (!columns.length) return;
      var statement = "CREATE " + (index.Unique ? "UNIQUE " : "") + "INDEX " + Q(index.Name) + " ON " + name +
                      " (" + columns.join(", ") + ")";
      var indexComments = Expand(index, index.Comments);
      if (HasForm("IndexComment")) statement += CommentClause(indexComments);
      else if (indexComments) lines.push(CommentLines(indexComments));
      lines.push(Terminated(statement));
    });
  lines.push(Expand(table, table.AfterScript));
  return Lines(lines);
}

function CodeRelation(relation, mode) {
  var clause = ForeignKeyClause(relation);
  if (!clause) return "";
  var comments = Expand(relation, relation.Comments);
  return Lines([mode & 2 ? Heading("Foreign keys") : "", comments ? CommentLines(comments) : "",
                Terminated("ALTER TABLE " + QName(relation.ChildEntity) + " ADD " + clause)]);
}

// A user of every host. 5.x knows no roles, so groups and what is granted to them are not written;
// nor does it know DROP USER IF EXISTS. The account is made locked: the password hash matches no
// known password until the administrator sets one.
function Account(user) {
  return Literal(user.Name) + "@'%'";
}

function DropUser(user) {
  return Terminated("DROP USER " + Account(user));
}

function DropGroup(group) {
  return "";
}

function CreateGroup(group) {
  return "";
}

function CreateUser(user) {
  return Terminated("CREATE USER " + Account(user) + " IDENTIFIED BY PASSWORD '*" +
                    "0000000000000000000000000000000000000000'");
}

function GroupMember(group, user) {
  return "";
}

function Grantee(grantee) {
  return grantee.ObjectType === 1015 ? Account(grantee) : "";
}

function GrantTarget(object) {
  switch (object.ObjectType) {
    case 2002: case 2005: return QName(object);
    case 2015: return "PROCEDURE " + QName(object);
    case 2028: return "FUNCTION " + QName(object);
  }
  return "";
}
