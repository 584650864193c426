// ---- The run frame and the text helpers shared by the platform scripts ----
// Names go through the generator's Quote, which doubles the closing mark; each platform's Literal
// escapes what its string literals need; texts written into comments never leave their line.

var NL = "\r\n";

function Abbrev() {
  var definition = Instance.Model.ModelDef;
  return definition ? String(definition.Abbrev) : "";
}

function Q(name) {
  return String(Instance.Quote(String(name)));
}

// The object's name, qualified by its schema when the model has one for it.
function QName(object) {
  var schema = null;
  try { schema = object.Schema; } catch (e) { schema = null; }
  if (schema && Instance.UseQualifiedNames) return Q(schema.Name) + "." + Q(object.Name);
  return Q(object.Name);
}

function Text(value) {
  return value === null || value === undefined ? "" : String(value);
}

// Every line of the text as a "--" comment line; the line breaks of the text start new comment
// lines, so nothing of it ends up outside the comment.
function CommentLines(text, indent) {
  var lines = Text(text).split(/\r\n|\r|\n|\u2028|\u2029|\u0085/);
  var result = [];
  for (var i = 0; i < lines.length; i++) result.push(Text(indent) + "-- " + lines[i]);
  return result.join(NL);
}

function Terminated(statement) {
  return statement + Text(Instance.Terminator);
}

// The text the user wrote into the object (SQL, scripts, comments, defaults) with its macros
// ("<%Name%>", "<%Date%>" and the like) expanded for the object, this generator as the context.
function Expand(object, text) {
  text = Text(text);
  if (text.indexOf("<%") < 0) return text;
  return Text(object.Resolve(text, Instance));
}

// A statement the user wrote whole: the terminator is added unless the text already ends with it.
function UserStatement(text) {
  text = Text(text).replace(/\s+$/, "");
  if (text === "") return "";
  var terminator = Text(Instance.Terminator);
  if (terminator !== "" && text.slice(-terminator.length) === terminator) return text;
  return Terminated(text);
}

// The non-empty texts of the list, one per line.
function Lines(list) {
  var result = [];
  for (var i = 0; i < list.length; i++) if (list[i]) result.push(list[i]);
  return result.join(NL);
}

function Heading(title) {
  return "-- " + title + " section -------------------------------------------------";
}

function Each(list, visit) {
  if (!list) return;
  for (var i = 0; i < list.Count; i++) visit(list.GetObject(i), i);
}

function ListOf(list, map) {
  var result = [];
  Each(list, function (item) {
    var text = map(item);
    if (text !== null && text !== undefined && text !== "") result.push(text);
  });
  return result;
}

function Forms() {
  return "," + Text(Instance.SqlForms()) + ",";
}

function HasForm(name) {
  return Forms().indexOf("," + name + ",") >= 0;
}

// The choice of the generator's object-type selection for the property of a class of this
// platform ("PEREntity" and so on): "Create", "Drop" or "Drop and Create"; empty when none.
function Choice(classPrefix, property) {
  var selection = null;
  try { selection = Instance.SelectedOTP; } catch (e) { selection = null; }
  if (!selection) return "";
  var entry = selection.FindProperty(classPrefix + Abbrev(), property);
  return entry ? Text(entry.ExtensionValue) : "";
}

function Drops(classPrefix, property) {
  var choice = Choice(classPrefix, property);
  return choice === "" || choice.indexOf("Drop") === 0;
}

function Creates(classPrefix, property) {
  var choice = Choice(classPrefix, property);
  return choice === "" || choice.indexOf("Create") >= 0;
}

function IsGenerated(object) {
  return object && Instance.IsGenerated(object.Id);
}

function PrimaryKeyOf(table) {
  var found = null;
  Each(table.Keys, function (key) { if (!found && key.IsPrimaryKey && key.KeyItems.Count > 0) found = key; });
  return found;
}

function KeyColumns(key) {
  return ListOf(key.KeyItems, function (item) { return item.Attribute ? Q(item.Attribute.Name) : ""; });
}

function IndexColumns(index) {
  return ListOf(index.IndexItems, function (item) {
    if (!item.Attribute) return "";
    return Q(item.Attribute.Name) + (item.SortDescending ? " DESC" : "");
  });
}

var kActions = ["", "RESTRICT", "CASCADE", "SET NULL", "SET DEFAULT"];

function ActionClauses(relation) {
  var text = "";
  var onDelete = kActions[relation.RefIntegrityParentDelete] || "";
  var onUpdate = kActions[relation.RefIntegrityParentUpdate] || "";
  if (onDelete) text += " ON DELETE " + onDelete;
  if (onUpdate) text += " ON UPDATE " + onUpdate;
  return text;
}

// The FOREIGN KEY clause of a relationship, without the ALTER TABLE around it.
function ForeignKeyClause(relation) {
  var child = [], parent = [];
  Each(relation.ForeignKeys, function (fk) {
    if (fk.AttrChild && fk.AttrParent) {
      child.push(Q(fk.AttrChild.Name));
      parent.push(Q(fk.AttrParent.Name));
    }
  });
  if (!child.length) return "";
  return "CONSTRAINT " + Q(relation.Name) + " FOREIGN KEY (" + child.join(", ") + ") REFERENCES " +
         QName(relation.ParentEntity) + " (" + parent.join(", ") + ")" + ActionClauses(relation);
}

// Whether the relationship is written: its own selection and the referential-integrity choices
// of the generator, the child's before the parent's.
function RelationIsWritten(relation) {
  var decision = false;
  if (IsGenerated(relation)) decision = IsGenerated(relation.ChildEntity);
  if (Instance.RefGenChild) decision = IsGenerated(relation.ChildEntity);
  if (Instance.RefGenParent)
    decision = (Instance.RefGenChild && decision) || IsGenerated(relation.ParentEntity);
  if (Instance.RefGenBoth) decision = IsGenerated(relation.ParentEntity) && IsGenerated(relation.ChildEntity);
  return decision;
}

// The statement of an object of the order in one pass; mode 1 drop, 0 create, plus 2 for the first
// of its kind.
function CodeOf(object, mode) {
  switch (object.ObjectType) {
    case 2024: return Instance.CodeSchema(object, mode);
    case 2008: return Instance.CodeUserDataType(object, mode);
    case 2002: return Instance.CodeEntity(object, mode);
    case 2005: return Instance.CodeView(object, mode);
    case 2015: return Instance.CodeProcedure(object, mode);
    case 2028: return Instance.CodeFunction(object, mode);
    case 2016: return Instance.CodeTriggerEntity(object, mode);
    case 51000: return CodeSequence(object, mode);
  }
  return "";
}

function Write(text) {
  text = Text(text);
  if (text !== "") Instance.TextStream.WriteLine(text);
}

function HeaderText() {
  var model = Instance.Model;
  var lines = ["Script of the model " + Text(model.Name)];
  var title = model.ModelTitle;
  if (title) {
    if (Text(title.ModelName)) lines.push("Model definition: " + Text(title.ModelName));
    if (Text(title.Project)) lines.push("Project: " + Text(title.Project));
    if (Text(title.Author)) lines.push("Author: " + Text(title.Author));
    if (Text(title.Company)) lines.push("Company: " + Text(title.Company));
    if (Text(title.Version)) lines.push("Version: " + Text(title.Version));
  }
  lines.push("Platform: " + Text(model.ModelDef ? model.ModelDef.Caption : ""));
  return CommentLines(lines.join("\n"));
}

function Generate() {
  var model = Instance.Model;
  var order = Instance.CreateGlobalOrderList();
  Write(HeaderText());
  Write(Expand(model, model.BeforeScript));
  Write(ScriptStart());
  var lastType = 0, i, object, mode;
  for (i = order.Count - 1; i >= 0; i--) {
    object = order.GetObject(i);
    if (!IsGenerated(object)) continue;
    mode = 1;
    if (object.ObjectType !== lastType) { mode += 2; lastType = object.ObjectType; }
    Write(CodeOf(object, mode));
  }
  if (Instance.CreateUsers) Write(CodeUsers(model, true));
  lastType = 0;
  for (i = 0; i < order.Count; i++) {
    object = order.GetObject(i);
    if (!IsGenerated(object)) continue;
    mode = 0;
    if (object.ObjectType !== lastType) { mode += 2; lastType = object.ObjectType; }
    Write(CodeOf(object, mode));
  }
  if (Instance.IgnoreSelection || Creates("PERModel", "Relations")) {
    var first = true;
    Each(model.Relations, function (relation) {
      if (!RelationIsWritten(relation)) return;
      Write(CodeRelation(relation, first ? 2 : 0));
      first = false;
    });
  }
  WriteTriggers(order);
  if (Instance.CreateUsers) Write(CodeUsers(model, false));
  Write(CodeGrants(model));
  Write(ScriptEnd());
  Write(Expand(model, model.AfterScript));
  return true;
}

// The triggers of the generated tables and views, once the tables, views and routines they call
// exist; they are dropped with their tables and views.
function WriteTriggers(order) {
  var kinds = [[2002, "Entities", "PEREntity"], [2005, "Views", "PERView"]];
  for (var k = 0; k < kinds.length; k++) {
    var kind = kinds[k][0], first = true;
    if (!Instance.IgnoreSelection && (!Creates(kinds[k][2], "Triggers") || !Creates("PERModel", kinds[k][1]))) continue;
    for (var i = 0; i < order.Count; i++) {
      var owner = order.GetObject(i);
      if (owner.ObjectType !== kind || !IsGenerated(owner)) continue;
      Each(owner.Triggers, function (trigger) {
        if (!trigger.GenerateCode || Text(trigger.SQL) === "") return;
        var mode = first ? 2 : 0;
        Write(kind === 2002 ? Instance.CodeTriggerEntity(trigger, mode) : Instance.CodeTriggerView(trigger, mode));
        first = false;
      });
    }
  }
}

// A view trigger the platform (or this version of it) cannot run: left out, and the script says so.
function LeftOutViewTrigger(trigger, reason) {
  return CommentLines("The trigger " + Text(trigger.Name) + " of the view " + Text(trigger.Owner.Name) +
                      " is left out: " + reason);
}

function GenerateToFileExt(AFileName) {
  var stream = System.CreateObject("TextStream");
  stream.FileName = AFileName;
  stream.Encoding = "UTF8 without BOM";
  Instance.TextStream = stream;
  try {
    Instance.Generate();
    var saved = Instance.AppendToFile ? stream.AppendToFile() : stream.SaveToFile();
    if (!saved) throw new Error('The generated script could not be written to the file "' + AFileName + '".');
  } finally {
    Instance.TextStream = null;
  }
}

// The default object-type order of the platform's generator.
function InitDefaultGlobalOrder() {
  Instance.ClearDefaultGlobalOrder();
  var types = OrderedTypes();
  for (var i = 0; i < types.length; i++) Instance.AddObjectTypeToDefaultGlobalOrder(types[i]);
}

function LoadSelectedClasses() {
}

function InitSelectedOTPDefinitions(SelectedOTPDefinitionOwner) {
  var modes = "Create\r\nDrop\r\nDrop and Create";
  Instance.CreateSelectedOTPPropertyDefinition(2002, 2010, "Create All Keys\r\nDrop All Keys\r\nDrop and Create All Keys", 0);
  Instance.CreateSelectedOTPPropertyDefinition(2001, 2004, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2001, 2002, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2001, 2005, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2002, 2012, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2002, 2016, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2001, 2015, modes, 0);
  Instance.CreateSelectedOTPPropertyDefinition(2001, 2028, modes, 0);
  var own = OwnSelectedTypes();
  for (var i = 0; i < own.length; i++) Instance.CreateSelectedOTPPropertyDefinition(own[i][0], own[i][1], modes, 0);
  return true;
}

// The statements of the columns of a table, one per line; the platform gives each column's form.
function ColumnLines(table) {
  return ListOf(table.Attributes, function (column) { return "  " + ColumnDefinition(column, table); });
}

function DefaultClause(column) {
  var value = Expand(column, column.DefaultValue);
  return value === "" ? "" : " DEFAULT " + value;
}

function CheckClause(column) {
  var check = Expand(column, column.CheckConstraint);
  if (check === "") return "";
  var name = Text(column.CheckConstraintName);
  return (name ? " CONSTRAINT " + Q(name) : "") + " CHECK (" + check + ")";
}

function DataTypeOf(column) {
  return Text(column.GetDataTypeAsText(Instance));
}

// Keys other than the primary key, as UNIQUE constraints.
function AlternateKeys(table) {
  var result = [];
  Each(table.Keys, function (key) {
    if (key.IsPrimaryKey || key.KeyItems.Count === 0) return;
    result.push(key);
  });
  return result;
}

// ---- Views: their own SQL, or the SELECT built from their columns, sources and clauses ----

// The sources a view selects from, without a link back to the view itself.
function ViewSources(view) {
  var result = [];
  Each(view.RelationViews, function (link) {
    if (link.O1 && link.O1.Id != view.Id) result.push(link);
  });
  return result;
}

function SourceColumns(source) {
  return source.ObjectType === 2005 ? source.ViewAttributes : source.Attributes;
}

// What a view column is prefixed with: its source's alias, or the source's name when another
// source has a column of the same name; nothing otherwise. The ORDER BY form leaves a column with
// an alias of its own unprefixed.
function ColumnPrefix(view, column, orderBy) {
  var link = column.Relation;
  if (!link) return "";
  if (orderBy && Text(column.Alias)) return "";
  if (Text(link.Alias)) return Q(link.Alias) + ".";
  var sources = ViewSources(view);
  if (sources.length < 2 || !column.Attribute) return "";
  var name = Text(column.Attribute.Name), clash = false;
  sources.forEach(function (other) {
    if (clash || other.Id == link.Id) return;
    Each(SourceColumns(other.O1), function (item) { if (Text(item.Name) === name) clash = true; });
  });
  return clash ? QName(link.O1) + "." : "";
}

function ViewSelect(view) {
  var alias = function (column) { return Text(column.Alias) ? " AS " + Q(column.Alias) : ""; };
  var columns = ListOf(view.ViewAttributes, function (column) {
    if (column.Attribute) return ColumnPrefix(view, column, false) + Q(column.Attribute.Name) + alias(column);
    if (Text(column.Expression)) return Expand(view, column.Expression) + alias(column);
    return "";
  });
  var from = ViewSources(view).map(function (link) {
    return QName(link.O1) + (Text(link.Alias) ? " " + Q(link.Alias) : "");
  });
  var orderBy = Expand(view, view.OrderByText);
  if (orderBy === "")
    orderBy = ListOf(view.ViewAttributesOrderBy, function (item) {
      var column = item.Attribute;
      if (!column) return "";
      return ColumnPrefix(view, column, true) + Q(column.Name) + (item.Descending ? " DESC" : "");
    }).join(", ");
  var groupBy = Expand(view, view.GroupText);
  if (groupBy === "")
    groupBy = ListOf(view.ViewAttributesGroup, function (item) {
      var column = item.Attribute;
      if (!column) return "";
      if (column.Attribute) return ColumnPrefix(view, column, false) + Q(column.Attribute.Name);
      return Text(column.Expression) ? Expand(view, column.Expression) : Q(column.Name);
    }).join(", ");
  var text = "SELECT " + (view.Distinct ? "DISTINCT " : "") + columns.join(", ");
  var clause = function (keyword, value) { if (value !== "") text += NL + keyword + " " + value; };
  clause("FROM", from.join(", "));
  clause("WHERE", Expand(view, view.WhereText));
  clause("GROUP BY", groupBy);
  clause("HAVING", Expand(view, view.HavingText));
  clause("ORDER BY", orderBy);
  return text;
}

// The CREATE VIEW statement: the view's SQL as the whole statement, as its SELECT, or the SELECT
// built from its parts.
function ViewStatement(view) {
  if (view.GenerateSQLOnly) return UserStatement(Expand(view, view.SQL));
  var body = view.SelectInViewsAsText ? Expand(view, view.SQL).replace(/\s+$/, "") : ViewSelect(view);
  return Terminated("CREATE VIEW " + QName(view) + " AS" + NL + body);
}

// ---- The frame of views, procedures, functions and triggers: the section heading, the drop
// statement in the drop pass; the before script, the statement with the comment the platform puts
// before or after it, and the after script in the create pass ----

var kKinds = {
  2005: {Property: "Views", Words: "views"},
  2015: {Property: "Procedures", Words: "procedures"},
  2028: {Property: "Functions", Words: "functions"},
  2016: {Property: "Triggers", Words: "triggers", Owner: "PEREntity"},
  2032: {Property: "Triggers", Words: "view triggers", Owner: "PERView"}
};

function ObjectCode(object, flag, kind, drop, create) {
  var entry = kKinds[kind];
  var owner = entry.Owner || "PERModel";
  if (flag & 1) {
    if (drop === "" || !(Instance.IgnoreSelection || Drops(owner, entry.Property))) return "";
    return Lines([flag & 2 ? Heading("Drop " + entry.Words) : "", drop]);
  }
  if (create.Statement === "" || !(Instance.IgnoreSelection || Creates(owner, entry.Property))) return "";
  var words = entry.Words.charAt(0).toUpperCase() + entry.Words.slice(1);
  return Lines([flag & 2 ? Heading(words) : "", Expand(object, object.BeforeScript), create.Before || "",
                create.Statement, create.After || "", Expand(object, object.AfterScript)]);
}

// The parameter list of a routine for naming it in DROP and COMMENT: the parenthesised list after
// the name in the routine's CREATE statement, without the defaults of its parameters.
function RoutineSignature(sql) {
  var text = Text(sql), start = text.search(/\bFUNCTION\b|\bPROCEDURE\b/i);
  if (start < 0) return "()";
  var open = text.indexOf("(", start);
  if (open < 0) return "()";
  var depth = 0, parts = [], part = "", quote = "";
  for (var i = open; i < text.length; i++) {
    var c = text.charAt(i);
    if (quote) {
      if (c === quote) quote = "";
    } else if (c === "'" || c === '"') {
      quote = c;
    } else if (c === "(") {
      if (depth++ === 0) continue;
    } else if (c === ")") {
      if (--depth === 0) break;
    } else if (c === "," && depth === 1) {
      parts.push(part);
      part = "";
      continue;
    }
    part += c;
  }
  parts.push(part);
  var result = [];
  parts.forEach(function (item) {
    item = item.replace(/\s+DEFAULT\s[\s\S]*$|\s*=[\s\S]*$/i, "").replace(/^\s+|\s+$/g, "");
    if (item !== "") result.push(item);
  });
  return "(" + result.join(", ") + ")";
}

// ---- Users, groups and grants ----

// The users and groups of the model, when the generator creates users: dropped once every object
// that may hold grants to them is gone, made with their memberships before the grants. The script
// holds no password: accounts get theirs from the administrator.
function CodeUsers(model, drop) {
  var users = ListOf(model.Users, function (user) { return user; });
  var groups = ListOf(model.UserGroups, function (group) { return group; });
  var lines = [];
  if (drop) {
    users.forEach(function (user) { lines.push(DropUser(user)); });
    groups.forEach(function (group) { lines.push(DropGroup(group)); });
  } else {
    groups.forEach(function (group) { lines.push(CreateGroup(group)); });
    users.forEach(function (user) {
      lines.push(CreateUser(user));
      Each(user.Parents, function (group) { lines.push(GroupMember(group, user)); });
    });
  }
  var text = Lines(lines);
  return text ? Lines([Heading(drop ? "Drop users and groups" : "Users and groups"), text]) : "";
}

// Privileges come from the definition's catalogue; anything else is not written.
function IsPrivilege(name) {
  return /^[A-Z]+( [A-Z]+)*$/.test(name);
}

// The grants on the generated objects, after the objects and the grantees exist: the rights whose
// operation is "Grant", those with the grant option in a statement of their own.
function CodeGrants(model) {
  var lines = [];
  Each(model.InstanceUserGroupRelations, function (grant) {
    var instance = grant.Instance, grantee = grant.UserGroupRelation;
    if (!instance || !grantee || !IsGenerated(instance)) return;
    var target = GrantTarget(instance), to = Grantee(grantee);
    if (!target || !to) return;
    var plain = [], withOption = [];
    Each(grant.Rights, function (right) {
      var operation = right.UserRightOperation, privilege = right.UserRightObjectPrivilege;
      if (!operation || !privilege || Text(operation.Name) !== "Grant" || !IsPrivilege(Text(privilege.Name))) return;
      (right.GrantOption ? withOption : plain).push(Text(privilege.Name));
    });
    if (plain.length) lines.push(Terminated("GRANT " + plain.join(", ") + " ON " + target + " TO " + to));
    if (withOption.length)
      lines.push(Terminated("GRANT " + withOption.join(", ") + " ON " + target + " TO " + to + " WITH GRANT OPTION"));
  });
  return lines.length ? Lines([Heading("Grants")].concat(lines)) : "";
}
