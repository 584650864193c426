#!/usr/bin/env python3
"""Writes the DDL generator scripts into the system packages of their platforms.

Each package gets one script (Common.js followed by the platform's file), one external class
"PERCodeGenerator" + definition abbreviation per version (each deriving from the older one and
naming only the members whose forms it adds), the generator defaults of the oldest version and the
defaults of the platform's own object kinds; it also writes each version's shipped object-type
selection, "<definition name>.zxo" in resources/Selected OTPs.
Run it after changing a .js file here; the sqlgen_scripts tests check that the packages hold
exactly these texts.
"""
import os
import re
import sys
import uuid
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
NAMESPACE = uuid.UUID("6b1d3c55-2f0e-4a77-9a0e-5d3c2b1a0f28")

CODE = [("GeneratedObj", "Dispatch"), ("Flag", "Integer")]
BASE_MEMBERS = [
    ("procedure", "GenerateToFileExt", [("AFileName", "WideString")], None),
    ("function", "Generate", [], "Boolean"),
    ("procedure", "InitDefaultGlobalOrder", [], None),
    ("procedure", "LoadSelectedClasses", [], None),
    ("function", "InitSelectedOTPDefinitions", [("SelectedOTPDefinitionOwner", "Dispatch")], "Boolean"),
    ("function", "CodeEntity", CODE, "WideString"),
    ("function", "CodeSchema", CODE, "WideString"),
    ("function", "CodeView", CODE, "WideString"),
    ("function", "CodeProcedure", CODE, "WideString"),
    ("function", "CodeFunction", CODE, "WideString"),
    ("function", "CodeTriggerEntity", CODE, "WideString"),
    ("function", "CodeTriggerView", CODE, "WideString"),
]

# Per family: package file, script name, versions oldest first, each with the members it adds:
# (member name, script function). The oldest version gets the base members too.
FAMILIES = [
    ("SQLite.zxg", "SQLiteDDL", [("SL37", [("SqlForms", "FormsSL37")])]),
    ("PostgreSQL.zxg", "PostgreSQLDDL", [
        ("PG81", [("SqlForms", "FormsPG81")]),
        ("PG82", [("SqlForms", "FormsPG82")]),
        ("PG83", []),
        ("PG84", []),
        ("PG90", []),
        ("PG91", [("SqlForms", "FormsPG91")]),
        ("PG92", []),
    ]),
    ("MySQL.zxg", "MySQLDDL", [
        ("MY50", [("SqlForms", "FormsMY50")]),
        ("MY51", []),
        ("MY55", [("SqlForms", "FormsMY55")]),
    ]),
]


def guid(*parts):
    return "{" + str(uuid.uuid5(NAMESPACE, "/".join(parts))).upper() + "}"


def script_text(family_script):
    platform = family_script[: -len("DDL")]
    with open(os.path.join(HERE, "Common.js"), encoding="utf-8") as f:
        common = f.read()
    with open(os.path.join(HERE, platform + ".js"), encoding="utf-8") as f:
        own = f.read()
    return common + "\n" + own


def param(kind, owner, name, data_type):
    return ('<ParamDef ObjectType="%d" QuilAOName="ParamDef" QuilAOCaption="TQuilAOParamDefWrapperFactory">'
            '<Name>%s</Name><Id>%s</Id><DataType>%s</DataType></ParamDef>') % (kind, name, guid(owner, name), data_type)


def member(class_name, kind, name, params, result, method):
    owner = class_name + "." + name
    source = ('<ExternalSource ObjectType="407" QuilAOName="ExternalSource" '
              'QuilAOCaption="TQuilAOExternalSourceWrapperFactory"><Language>JScript</Language>'
              '<Method>%s</Method></ExternalSource>') % method
    params_xml = "".join(param(410, owner, p, t) for p, t in params)
    params_xml = "<Parameters>%s</Parameters>" % params_xml if params_xml else ""
    if kind == "procedure":
        return ('<ExternalProcedure ObjectType="402" QuilAOName="ExternalProcedure" '
                'QuilAOCaption="TQuilAOExtProcedureWrapperFactory"><Id>%s</Id><Name>%s</Name>'
                '%s<Method>%s</Method></ExternalProcedure>') % (guid(owner), name, params_xml, source)
    return ('<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction" '
            'QuilAOCaption="TQuilAOExtFunctionWrapperFactory"><Id>%s</Id><Name>%s</Name>'
            '%s<Method>%s</Method><Result>%s</Result></ExternalFunction>') % (
                guid(owner), name, params_xml, source, param(411, owner, "Result", result))


def classes(script, versions):
    result = []
    parent = "PERCodeGenerator"
    for index, (abbrev, own) in enumerate(versions):
        name = "PERCodeGenerator" + abbrev
        members = []
        if index == 0:
            for kind, member_name, params, result_type in BASE_MEMBERS:
                members.append(member(name, kind, member_name, params, result_type,
                                      script + "." + member_name))
        for member_name, function in own:
            members.append(member(name, "function", member_name, [], "WideString", script + "." + function))
        members_xml = "<Members>%s</Members>" % "".join(members) if members else ""
        result.append(
            '<ExternalClass ObjectType="103" QuilAOName="ExternalClass" QuilAOCaption="TExtQuilAOClassDefFactory">'
            '<Id>%s</Id><Name>%s</Name><Ordinal>0</Ordinal><GlobalOrder>0</GlobalOrder>'
            '<ParentFactoryName>%s</ParentFactoryName><ParentClassType>2027</ParentClassType><DefaultName/>'
            '<QuilAOObjectType>0</QuilAOObjectType><Abstract>0</Abstract><QuilAOClassCaption/>%s</ExternalClass>'
            % (guid(name), name, parent, members_xml))
        parent = name
    return "".join(result)


# Defaults of the platform's own object kinds, per class: (class prefix, [(property, type, value)]).
# Their classes do not derive from each other, so every version gets them.
KIND_DEFAULTS = {
    "PostgreSQL.zxg": [("PERSequence", [("GenerateCode", "Boolean", "1")])],
}


def defaults(versions, package):
    result = [class_defaults("PERCodeGenerator" + versions[0][0],
                             [("Terminator", "WideString", ";"), ("UseQuotations", "Boolean", "1")])]
    for prefix, values in KIND_DEFAULTS.get(package, []):
        result.extend(class_defaults(prefix + abbrev, values) for abbrev, _ in versions)
    return "".join(result)


def class_defaults(name, values):
    inner = "".join(
        '<DefaultValue ObjectType="113" QuilAOName="DefaultValue" QuilAOCaption="TDefaultValueFactory"><Id>%s</Id>'
        '<Name>%s</Name><Ordinal>0</Ordinal><GlobalOrder>0</GlobalOrder>'
        '<DefaultValue Variant="%s">%s</DefaultValue></DefaultValue>' % (guid(name, "default", p), p, t, escape(v))
        for p, t, v in values)
    return ('<ClassDefaultValues ObjectType="112" QuilAOName="ClassDefaultValues" '
            'QuilAOCaption="TDefaultValuesContainerFactory"><Id>%s</Id><Name>%s</Name><Ordinal>0</Ordinal>'
            '<GlobalOrder>0</GlobalOrder><DefaultValues>%s</DefaultValues></ClassDefaultValues>') % (
                guid(name, "defaults"), name, inner)


# What an earlier run wrote: the packages hold no scripts, generator classes or defaults of their own.
def strip(text):
    text = re.sub(r"<Scripts>.*?</Scripts>", "", text, flags=re.S)
    text = re.sub(r'<ExternalClass ObjectType="103" QuilAOName="ExternalClass"[^>]*><Id>[^<]*</Id>'
                  r"<Name>PERCodeGenerator[^<]*</Name>.*?</ExternalClass>", "", text, flags=re.S)
    return re.sub(r"<DefaultValuesContainers>.*?</DefaultValuesContainers>", "", text, flags=re.S)


def embed(package, script, versions):
    path = os.path.join(ROOT, "resources", "Packages", "System", package)
    with open(path, encoding="utf-8", newline="") as f:
        text = strip(f.read())
    # The program writes script lines with CR LF.
    source = script_text(script).replace("\r\n", "\n").replace("\n", "\r\n")
    if "]]>" in source:
        sys.exit(script + ": the script may not hold ]]>")
    # The form in which the program writes a package back.
    script_xml = ('<Scripts><Script ObjectType="105" QuilAOName="Script" QuilAOCaption="TScriptFactory"><Id>%s</Id>'
                  '<Name>%s</Name><Ordinal>0</Ordinal><GlobalOrder>0</GlobalOrder><ScriptTypeId>0</ScriptTypeId>'
                  '<Description/><History/><Source><![CDATA[%s]]></Source><ModelTypes/><Author/><Company/>'
                  '<Version/><Abbrev/><Language>---</Language><Title/><Category>0</Category><Caption/><Parent/>'
                  '</Script></Scripts>') % (guid(script), script, source)
    text = text.replace("<Objects>", script_xml + "<Objects>", 1)
    text = text.replace("<ExtQuilAOClassDefs>", "<ExtQuilAOClassDefs>" + classes(script, versions), 1)
    containers = "<DefaultValuesContainers>%s</DefaultValuesContainers>" % defaults(versions, package)
    text = text.replace("<VisibilityParent/></Package>", "<VisibilityParent/>" + containers + "</Package>", 1)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


# The shipped object-type selection of each version: what the generator's selection offers, each
# with its usual choice. Its name and category are the generator's class name, so a new generator of
# the definition takes it.
SELECTION_CHOICES = [
    ("PERModel", [("Entities", "Drop and Create"), ("Views", "Drop and Create"), ("Relations", "Drop and Create"),
                  ("Procedures", "Drop and Create"), ("Functions", "Drop and Create")]),
    ("PEREntity", [("Keys", "Drop and Create All Keys"), ("Indexes", "Drop and Create"),
                   ("Triggers", "Drop and Create")]),
    ("PERView", []),
]
# The platform's own kinds in the selection, per class.
OWN_SELECTION_CHOICES = {
    "PostgreSQL.zxg": {"PERModel": [("Sequences", "Drop and Create")], "PERView": [("Triggers", "Drop and Create")]},
    "SQLite.zxg": {"PERView": [("Triggers", "Drop and Create")]},
}
# The id of the package's definition of that abbreviation, which the selection file names.
def definition_id(package, abbrev):
    with open(os.path.join(ROOT, "resources", "Packages", "System", package), encoding="utf-8") as f:
        found = re.search(r'<PERDatabaseDef ObjectType="2022"[^>]*><Id>([^<]*)</Id><Name>%s</Name>' % re.escape(abbrev),
                          f.read())
    if not found:
        sys.exit("%s: no definition %s" % (package, abbrev))
    return found.group(1)


def element(tag, object_type, factory, owner, name, indent, inner):
    tabs = "\t" * indent
    return ('\n%s<%s ObjectType="%d" QuilAOName="%s" QuilAOCaption="%s">\n%s\t<Id>%s</Id>\n%s\t<Name>%s</Name>'
            '\n%s\t<Ordinal>0</Ordinal>\n%s\t<GlobalOrder>0</GlobalOrder>%s</%s>') % (
                tabs, tag, object_type, tag, factory, tabs, guid(owner), tabs, escape(name), tabs, tabs, inner, tag)


# The writer's indented form of a selection folder.
def selection_text(package, abbrev):
    generator = "PERCodeGenerator" + abbrev
    containers = []
    for prefix, choices in SELECTION_CHOICES:
        choices = choices + OWN_SELECTION_CHOICES.get(package, {}).get(prefix, [])
        if not choices:
            continue
        class_name = prefix + abbrev
        properties = "".join(
            element("SelectedOTPsProperty", 120, "TSelectedOTPsPropertyFactory", generator + "/" + class_name + "/" + p,
                    p, 6, "\n\t\t\t\t\t\t\t<ExtensionValue>%s</ExtensionValue>" % escape(v))
            for p, v in choices)
        containers.append(element("SelectedOTPsClassContainer", 119, "TSelectedOTPsClassContainerFactory",
                                  generator + "/" + class_name, class_name, 4,
                                  "\n\t\t\t\t\t<Properties>%s</Properties>" % properties))
    selection = element("SelectedOTPs", 118, "TSelectedOTPsFactory", generator + "/selection", generator, 2,
                        "\n\t\t\t<Category>%s</Category>\n\t\t\t<IsDefault>0</IsDefault>\n\t\t\t<IsSystem>1</IsSystem>"
                        "\n\t\t\t<ClassContainers>%s</ClassContainers>" % (generator, "".join(containers)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SelectedOTPsFolder ObjectType="121" QuilAOName="SelectedOTPsFolder" '
            'QuilAOCaption="TSelectedOTPsFolderFactory">\n\t<Id>%s</Id>\n\t<Name/>\n\t<Ordinal>0</Ordinal>'
            '\n\t<GlobalOrder>0</GlobalOrder>\n\t<ModelDef>\n\t\t<Id>%s</Id></ModelDef>\n\t<SelectedOTPsList>%s'
            '</SelectedOTPsList></SelectedOTPsFolder>') % (guid(generator, "folder"), definition_id(package, abbrev), selection)


def ship_selections(package, versions):
    folder = os.path.join(ROOT, "resources", "Selected OTPs")
    for abbrev, _ in versions:
        with open(os.path.join(folder, abbrev + ".zxo"), "w", encoding="utf-8", newline="") as f:
            # The program writes these files with CR LF.
            f.write(selection_text(package, abbrev).replace("\n", "\r\n"))


def main():
    for package, script, versions in FAMILIES:
        embed(package, script, versions)
        ship_selections(package, versions)


if __name__ == "__main__":
    main()
