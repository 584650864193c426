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
  return entry ? Text(entry.Value) : "";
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
  Write(Text(model.BeforeScript));
  Write(ScriptStart());
  var lastType = 0, i, object, mode;
  for (i = order.Count - 1; i >= 0; i--) {
    object = order.GetObject(i);
    if (!IsGenerated(object)) continue;
    mode = 1;
    if (object.ObjectType !== lastType) { mode += 2; lastType = object.ObjectType; }
    Write(CodeOf(object, mode));
  }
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
  Write(ScriptEnd());
  Write(Text(model.AfterScript));
  return true;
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
  Instance.CreateSelectedOTPPropertyDefinition(2002, 2012, modes, 0);
  return true;
}

// The statements of the columns of a table, one per line; the platform gives each column's form.
function ColumnLines(table) {
  return ListOf(table.Attributes, function (column) { return "  " + ColumnDefinition(column, table); });
}

function DefaultClause(column) {
  var value = Text(column.DefaultValue);
  return value === "" ? "" : " DEFAULT " + value;
}

function CheckClause(column) {
  var check = Text(column.CheckConstraint);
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
