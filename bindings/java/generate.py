#!/usr/bin/env python3
"""Writes the typed Java API of the core from the protocol schema.

    generate.py SCHEMA OUTDIR          writes OUTDIR/qz/*.java
    generate.py SCHEMA OUTDIR --list   prints the files it would write

SCHEMA is the protocol document (docs/protocol.json, the output of
`qz schema`). The sources written are, all in package qz:

  Modules            the base of qz.Session: one field per module
  <Module>Module     one class per module, one method per operation
  <Record>           one class per record kind that is not an item
  Item, Effect, Update
                     the item, effect and update kinds, one nested class each
  <Handle kind>      one class per handle kind (Database, LibraryModel, ...)
  Handles            the factory the native side calls for a new handle
  TupleN             the several values of one answer, for each N used
  ErrorCode          the error codes

They sit over the hand-written classes of bindings/java/src/qz (Session,
Handle, QzRecord, QzException, Values). The generator reads nothing but the
schema and needs nothing but Python's standard library, so a cross build
runs it without running the core.
"""

import json
import os
import re
import sys

PACKAGE = "qz"

# Handle kinds whose class name is not the kind's own words.
HANDLE_CLASS_NAMES = {"atrium model": "LibraryModel"}

# Classes written by hand, which generated names must not take.
HAND_WRITTEN = {"Session", "Handle", "QzRecord", "QzException", "Values"}

JAVA_KEYWORDS = set("""abstract assert boolean break byte case catch char class const continue default do double
else enum extends final finally float for goto if implements import instanceof int interface long native new
package private protected public return short static strictfp super switch synchronized this throw throws
transient try void volatile while true false null var record yield""".split())

# Operation names that Java cannot use, and what they become.
METHOD_RENAMES = {"new": "create"}

# Method names of java.lang.Object and QzRecord that a field's getter must not take.
RESERVED_METHODS = {"getClass", "hashCode", "toString", "equals", "toMap", "get", "has", "notify", "wait",
                    "clone", "finalize"}


class SchemaError(Exception):
    pass


# --- names ------------------------------------------------------------------

def words(name):
    """The words of a system name: "index->row-column" gives index, to, row, column."""
    name = name.replace("->", " to ")
    return [w for w in re.split(r"[^A-Za-z0-9]+", name) if w]


def camel(name):
    parts = words(name)
    if not parts:
        raise SchemaError("name without letters: %r" % name)
    out = parts[0].lower() + "".join(p[:1].upper() + p[1:] for p in parts[1:])
    return out if not out[0].isdigit() else "_" + out


def pascal(name):
    c = camel(name)
    return c[:1].upper() + c[1:]


def java_identifier(name):
    return name + "_" if name in JAVA_KEYWORDS else name


def javadoc_text(text):
    """Text safe inside a Javadoc comment."""
    # javac reads \u escapes even in comments, so no backslash is left as it is.
    return ((text or "").replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace("*/", "*&#47;").replace("\\", "&#92;"))


def java_string(text):
    return json.dumps(text)  # a JSON string is a valid Java string literal for these texts


def javadoc(lines, indent):
    pad = " " * indent
    lines = [l for l in lines if l is not None]
    if not lines:
        return ""
    out = [pad + "/**"]
    for line in lines:
        out.append((pad + " * " + line).rstrip())
    out.append(pad + " */")
    return "\n".join(out) + "\n"


# --- types ------------------------------------------------------------------

class Names:
    """Class names of records, item, effect and update kinds, and handles."""

    def __init__(self, schema):
        self.schema = schema
        records = schema.get("records", {})
        # Item records: those whose `kind` field has a fixed value, by that
        # value (normally the record's own name).
        self.items = {name: fixed_kind(r) for name, r in records.items() if fixed_kind(r) is not None}
        self.handles = {}
        taken = set(HAND_WRITTEN) | {"Modules", "Handles", "Item", "Effect", "Update", "ErrorCode"}
        for kind in sorted(collect_handle_kinds(schema)):
            cls = HANDLE_CLASS_NAMES.get(kind, pascal(kind))
            if cls in taken:
                raise SchemaError("handle kind %r takes the class name %s" % (kind, cls))
            self.handles[kind] = cls
            taken.add(cls)
        self.modules = {}
        for op in schema.get("operations", []):
            m = op["module"]
            if m not in self.modules:
                self.modules[m] = pascal(m) + "Module"
                taken.add(self.modules[m])
        self.records = {}
        for name in sorted(records):
            if name in self.items:
                continue
            cls = pascal(name)
            if cls in taken or re.fullmatch(r"Tuple\d+", cls):
                cls += "Record"
            if cls in taken:
                raise SchemaError("record %r takes the class name %s" % (name, cls))
            self.records[name] = cls
            taken.add(cls)
        self.item_classes = nested_names(set(self.items.values()))
        self.effect_classes = nested_names(schema.get("effects", {}))
        self.update_classes = nested_names(schema.get("updates", {}))

    def record_class(self, name):
        if name in self.items:
            return "Item." + self.item_classes[self.items[name]]
        if name not in self.records:
            raise SchemaError("no record named %r" % name)
        return self.records[name]


def nested_names(kinds):
    out = {}
    for kind in sorted(kinds):
        cls = pascal(kind)
        if cls in ("Unknown", "Of", "Visitor", "Item", "Effect", "Update"):
            cls += "Kind"
        if cls in out.values():
            raise SchemaError("two kinds take the class name %s" % cls)
        out[kind] = cls
    return out


def merge_records(records):
    """One record of the fields of several, in order: a field that not all have
    is optional, and one whose types differ is of any type."""
    if len(records) == 1:
        return records[0]
    fields, order = {}, []
    for r in records:
        for f in r.get("fields", []):
            name = f["name"]
            if name not in fields:
                fields[name] = dict(f)
                order.append(name)
            elif fields[name].get("type") != f.get("type"):
                fields[name]["type"] = {"kind": "any"}
            if f.get("optional"):
                fields[name]["optional"] = True
    for name in order:
        if any(name not in {f["name"] for f in r.get("fields", [])} for r in records):
            fields[name]["optional"] = True
    docs = [r.get("doc", "") for r in records if r.get("doc")]
    return {"doc": "; ".join(docs), "fields": [fields[n] for n in order]}


def fixed_kind(record):
    for f in record.get("fields", []):
        if f.get("name") == "kind" and "value" in f:
            return f["value"]
    return None


def walk_types(schema):
    """Every TYPE object of the schema, nested ones included."""
    def walk(t):
        if not isinstance(t, dict):
            return
        yield t
        of = t.get("of")
        if isinstance(of, list):
            for x in of:
                yield from walk(x)
        elif isinstance(of, dict):
            yield from walk(of)

    for op in schema.get("operations", []):
        for a in op.get("arguments", []):
            yield from walk(a.get("type"))
        yield from walk(op.get("result"))
    for table in ("records", "effects", "updates"):
        for r in schema.get(table, {}).values():
            for f in r.get("fields", []):
                yield from walk(f.get("type"))
    for e in schema.get("errors", []):
        for f in e.get("fields", []):
            yield from walk(f.get("type"))


def collect_handle_kinds(schema):
    return {t["handle"] for t in walk_types(schema) if t.get("kind") == "handle" and t.get("handle")}


def tuple_arities(schema):
    return sorted({len(t["of"]) for t in walk_types(schema) if t.get("kind") == "tuple"})


class JType:
    """A schema TYPE as Java sees it.

    java(): the declared type, primitive where the value is never null.
    boxed(): the type as a type argument.
    convert(expr, what): Java code turning the Object `expr` that the
    native side answered into this type; `what` names the value in errors.
    converter(): the same as a Values.Converter.
    """

    def __init__(self, t, names, nullable=None):
        if not isinstance(t, dict) or "kind" not in t:
            raise SchemaError("not a type: %r" % (t,))
        self.t = t
        self.kind = t["kind"]
        self.names = names
        self.nullable = bool(t.get("nullable")) if nullable is None else nullable
        if self.kind not in CONVERSIONS and self.kind not in ("list", "tuple", "map", "record", "handle", "null"):
            raise SchemaError("unknown type kind %r" % self.kind)

    def element(self):
        of = self.t.get("of")
        if not isinstance(of, dict):
            raise SchemaError("%s type without `of`" % self.kind)
        return JType(of, self.names)

    def elements(self):
        of = self.t.get("of")
        if not isinstance(of, list):
            raise SchemaError("tuple type without a list `of`")
        return [JType(x, self.names) for x in of]

    def may_be_null(self):
        return self.nullable or self.kind in ("any", "null")

    def boxed(self):
        k = self.kind
        if k in CONVERSIONS:
            return CONVERSIONS[k][1]
        if k == "null":
            return "Object"
        if k == "list":
            return "java.util.List<%s>" % self.element().boxed()
        if k == "map":
            return "java.util.Map<Long, %s>" % self.element().boxed()
        if k == "tuple":
            return "Tuple%d<%s>" % (len(self.elements()), ", ".join(e.boxed() for e in self.elements()))
        if k == "record":
            name = self.t.get("record")
            return self.names.record_class(name) if name else "java.util.Map<String, Object>"
        if k == "handle":
            kind = self.t.get("handle")
            return self.names.handles[kind] if kind else "Handle"
        raise SchemaError("unknown type kind %r" % k)

    def java(self):
        if not self.may_be_null() and self.kind in CONVERSIONS and CONVERSIONS[self.kind][0]:
            return CONVERSIONS[self.kind][0]
        return self.boxed()

    def convert(self, expr, what, depth=0):
        k = self.kind
        orn = "OrNull" if self.may_be_null() else ""
        if k in CONVERSIONS:
            fn = CONVERSIONS[k][2]
            return "Values.%s%s(%s, %s)" % (fn, orn, expr, what) if fn else expr
        if k == "null":
            return expr
        if k == "list":
            return "Values.toList%s(%s, %s, %s)" % (orn, expr, what, self.element().converter(depth))
        if k == "map":
            return "Values.toIntegerMap%s(%s, %s, %s)" % (orn, expr, what, self.element().converter(depth))
        if k == "tuple":
            es = self.elements()
            return "Tuple%d.of%s(%s, %s, %s)" % (len(es), orn, expr, what,
                                                 ", ".join(e.converter(depth) for e in es))
        if k == "record":
            name = self.t.get("record")
            if not name:
                return "Values.toRecordMap%s(%s, %s)" % (orn, expr, what)
            cls = self.names.record_class(name)
            return "Values.toRecord%s(%s, %s, %s::new)" % (orn, expr, what, cls)
        if k == "handle":
            return "Values.toHandle%s(%s, %s, %s.class)" % (orn, expr, what, self.boxed())
        raise SchemaError("unknown type kind %r" % k)

    def converter(self, depth=0):
        """A Values.Converter of the boxed type; elements may always be null."""
        inner = JType(self.t, self.names, nullable=True) if self.kind not in ("list", "map", "tuple") else self
        v, w = "v%d" % depth, "w%d" % depth
        return "(%s, %s) -> %s" % (v, w, inner.convert(v, w, depth + 1))

    def describe(self):
        """A few words for Javadoc: "integer", "list of text", "record puzzle"."""
        k = self.kind
        if k == "list":
            d = "list of " + self.element().describe()
        elif k == "map":
            d = "map from integer to " + self.element().describe()
        elif k == "tuple":
            d = "values (" + ", ".join(e.describe() for e in self.elements()) + ")"
        elif k == "record":
            d = "record " + self.t["record"] if self.t.get("record") else "record"
        elif k == "handle":
            d = (self.t["handle"] if self.t.get("handle") else "any") + " handle"
        else:
            d = k
        return d + (" or null" if self.nullable else "")


# kind: (primitive or None, boxed type, Values method or None)
CONVERSIONS = {
    "boolean": ("boolean", "Boolean", "toBoolean"),
    "integer": ("long", "Long", "toLong"),
    "real": ("double", "Double", "toDouble"),
    "number": (None, "Number", "toNumber"),
    "text": (None, "String", "toText"),
    "any": (None, "Object", None),
    "effect": (None, "Effect", "toEffect"),
    "update": (None, "Update", "toUpdate"),
    "item": (None, "Item", "toItem"),
}


# --- files ------------------------------------------------------------------

HEADER = "// Generated by bindings/java/generate.py from the protocol schema. Do not edit.\n\npackage %s;\n\n" % PACKAGE


class Generator:
    def __init__(self, schema):
        if not isinstance(schema, dict) or not isinstance(schema.get("operations"), list):
            raise SchemaError("not a protocol schema: no operations list")
        self.schema = schema
        self.names = Names(schema)
        self.files = {}

    def run(self):
        self.modules()
        self.records()
        for table, base, classes in (("effects", "Effect", self.names.effect_classes),
                                     ("updates", "Update", self.names.update_classes)):
            self.kinds(base, self.schema.get(table, {}), classes, table[:-1])
        self.kinds("Item", self.item_kinds(), self.names.item_classes, "item")
        self.handles()
        for n in tuple_arities(self.schema):
            self.tuple(n)
        self.error_codes()
        return self.files

    def item_kinds(self):
        """Each item kind's record; records that share a kind make one, their fields merged."""
        by_kind = {}
        for name, kind in self.names.items.items():
            by_kind.setdefault(kind, []).append(self.schema["records"][name])
        return {kind: merge_records(rs) for kind, rs in by_kind.items()}

    def add(self, cls, body):
        self.files["%s/%s.java" % (PACKAGE, cls)] = HEADER + body

    # Modules and their operations.

    def modules(self):
        by_module = {}
        for op in self.schema["operations"]:
            by_module.setdefault(op["module"], []).append(op)
        fields, inits = [], []
        for module in by_module:
            cls = self.names.modules[module]
            field = java_identifier(camel(module))
            fields.append("  /** The operations of {@code %s}. */\n  public final %s %s;\n" % (module, cls, field))
            inits.append("    %s = new %s(this);\n" % (field, cls))
            self.module(module, cls, by_module[module])
        version = self.schema.get("version")
        constants = ("  /** The version of the core whose schema these classes were generated from. */\n"
                     "  public static final String SCHEMA_VERSION = %s;\n\n" % java_string(str(version))
                     if version is not None else "")
        body = ("/**\n * The core's modules, one field each: {@code session.atrium.section(...)} calls\n"
                " * {@code atrium.section}. The base of {@link Session}, which carries the calls.\n */\n"
                "public abstract class Modules {\n" + constants + "".join(fields) + "\n  Modules() {\n" +
                "".join(inits) +
                "  }\n\n"
                "  /**\n   * Calls one operation by its name, with arguments and an answer in their Java\n"
                "   * form (see {@link Session#invoke}).\n   */\n"
                "  public abstract Object invoke(String operation, Object... args);\n}\n")
        self.add("Modules", body)

    def module(self, module, cls, ops):
        methods = []
        seen = {}
        for op in ops:
            for signature, text in self.operation(op):
                if signature in seen:
                    raise SchemaError("%s and %s both make the Java method %s" % (seen[signature], op["call"],
                                                                                  signature))
                seen[signature] = op["call"]
                methods.append(text)
        callback = self.callback_method(module, ops)
        if callback:
            methods.append(callback)
        body = ("/** The operations of the module {@code %s}. */\npublic final class %s {\n"
                "  private final Modules core;\n\n  %s(Modules core) {\n    this.core = core;\n  }\n\n%s}\n"
                % (module, cls, cls, "\n".join(methods)))
        self.add(cls, body)

    def operation(self, op):
        """The Java methods of one operation: [(signature key, text)]."""
        call = op["call"]
        base = METHOD_RENAMES.get(op["name"], camel(op["name"]))
        if base in JAVA_KEYWORDS:
            base += "Op"
        args = op.get("arguments", [])
        for i, a in enumerate(args):
            if a.get("rest") and i != len(args) - 1:
                raise SchemaError("%s: rest argument %s is not the last" % (call, a["name"]))
        result = JType(op.get("result", {"kind": "null"}), self.names)
        params = [self.param(call, a) for a in args]
        rest = params[-1] if params and params[-1]["rest"] else None
        out = []
        key_path = rest is not None and rest["schema"] in ("key", "keys") and result.kind not in ("any", "null")
        if key_path:
            fixed = params[:-1]
            out.append(self.method(op, base, fixed, result, None))
            any_result = JType({"kind": "any"}, self.names)
            out.append(self.method(op, base + "Path", params, any_result, rest, path=True))
            return out
        out.append(self.method(op, base, params, result, rest))
        if rest is None:
            # Overloads that leave trailing optional arguments out.
            shorter = list(params)
            while shorter and shorter[-1]["optional"]:
                shorter.pop()
                out.append(self.method(op, base, shorter, result, None, left_out=params[len(shorter):]))
        return out

    def param(self, call, a):
        t = JType(a["type"], self.names)
        optional = bool(a.get("optional"))
        rest = bool(a.get("rest"))
        name = java_identifier(camel(a["name"]))
        nullable = optional or t.may_be_null()
        if rest:
            jt = t.boxed() + "..."
        elif nullable:
            jt = t.boxed()
            if t.kind not in ("any", "null"):
                name += "OrNull"
        else:
            jt = t.java()
        return {"schema": a["name"], "name": name, "java": jt, "type": t, "optional": optional, "rest": rest,
                "doc": a.get("doc", "")}

    def method(self, op, base, params, result, rest, path=False, left_out=()):
        call = op["call"]
        name = base + ("OrNull" if result.nullable and not path else "")
        ret = "void" if result.kind == "null" else result.java()
        decl = ", ".join("%s %s" % (p["java"], p["name"]) for p in params)
        plain = [p["name"] for p in params if not p["rest"]]
        if rest:
            array = "Values.concat(new Object[] {%s}, %s)" % (", ".join(plain), rest["name"])
            invoke = "core.invoke(%s, %s)" % (java_string(call), array)
        else:
            invoke = "core.invoke(%s)" % ", ".join([java_string(call)] + plain)
        if ret == "void":
            stmt = "    %s;\n" % invoke
        else:
            stmt = "    return %s;\n" % result.convert(invoke, java_string(call))
        doc = ["{@code %s}: %s." % (call, javadoc_text(op.get("doc", "")).rstrip("."))]
        if left_out:
            doc.append("The same as the full form with {@code %s} left out." %
                       ", ".join(p["schema"] for p in left_out))
        if path:
            doc.append("With keys, the value that the key path selects in the answer (a field, a field")
            doc.append("of a field, ...; a list element counted from 1), or null where it finds none.")
        if self.is_callback(op):
            doc.append("<p>A callback: a {@code callback} effect may name it.")
        if op.get("queues"):
            doc.append("<p>May queue %s; drain the model's queue after it." %
                       ", ".join("{@code %s}" % q for q in op["queues"]))
        doc.append("")
        for p in params:
            words_ = p["type"].describe()
            if p["optional"]:
                words_ += ", optional: null leaves it out"
            if p["rest"]:
                words_ = "the arguments from here on, each " + words_
            extra = " (%s)" % javadoc_text(p["doc"]) if p["doc"] else ""
            doc.append("@param %s {@code %s}: %s%s" % (p["name"], p["schema"], javadoc_text(words_), extra))
        if ret != "void":
            doc.append("@return %s" % javadoc_text(result.describe() if not path else "the value selected, or null"))
        doc.append("@throws QzException when the core answers an error")
        text = javadoc(doc, 2) + "  public %s %s(%s) {\n%s  }\n" % (ret, name, decl, stmt)
        signature = "%s(%s)" % (name, ",".join(p["java"] for p in params))
        return signature, text

    def is_callback(self, op):
        return bool(op.get("callback")) or op["call"] in self.schema.get("callbacks", [])

    def callback_method(self, module, ops):
        """callback(model, effect): carries out a "callback" effect of the module's models."""
        kinds = set()
        for op in ops:
            if self.is_callback(op):
                args = op.get("arguments", [])
                if not args or args[0]["type"].get("kind") != "handle":
                    return None
                kinds.add(args[0]["type"].get("handle"))
        if len(kinds) != 1 or None in kinds or "callback" not in self.schema.get("effects", {}):
            return None
        model = self.names.handles[kinds.pop()]
        cls = self.names.effect_classes["callback"]
        return (javadoc(["Carries out a {@code callback} effect of this module's model: calls",
                         "{@code %s.FUNCTION} with the model, then the effect's arguments. Drain the" % module,
                         "model's queue afterwards.", "",
                         "@param model the model whose record held the effect",
                         "@param effect the effect", "@return what the operation answered, in its Java form",
                         "@throws QzException when the core answers an error"], 2) +
                "  public Object callback(%s model, Effect.%s effect) {\n"
                "    java.util.List<Object> arguments = effect.getArgumentsOrNull();\n"
                "    Object[] rest = arguments == null ? new Object[0] : arguments.toArray();\n"
                "    return core.invoke(%s + effect.getFunction(), Values.concat(new Object[] {model}, rest));\n"
                "  }\n" % (model, cls, java_string(module + ".")))

    # Records.

    def field_methods(self, record_name, f, indent=2):
        t = JType(f["type"], self.names)
        name = f["name"]
        what = java_string("%s.%s" % (record_name, name))
        optional = bool(f.get("optional"))
        pad = " " * indent
        base = pascal(name)
        doc = javadoc_text(f.get("doc", "")) or javadoc_text(t.describe())
        raw = 'fields.get(%s)' % java_string(name)
        out = []
        if t.kind == "boolean" and not t.nullable:
            getter = "is" + base
            if getter in RESERVED_METHODS:
                getter += "Field"
            if optional:
                body = "Values.toBooleanOrFalse(%s, %s)" % (raw, what)
                words_ = "{@code %s}: %s; false when absent." % (name, doc)
            else:
                body = t.convert(raw, what)
                words_ = "{@code %s}: %s." % (name, doc)
            out.append(javadoc([words_], indent) + "%spublic boolean %s() {\n%s  return %s;\n%s}\n" %
                       (pad, getter, pad, body, pad))
        else:
            nullable = optional or t.may_be_null()
            getter = "get" + base + ("OrNull" if nullable and t.kind not in ("any", "null") else "")
            if getter in RESERVED_METHODS:
                getter += "Field"
            jt = JType(f["type"], self.names, nullable=nullable) if nullable else t
            words_ = "{@code %s}: %s%s." % (name, doc, "; null when absent" if nullable else "")
            out.append(javadoc([words_], indent) + "%spublic %s %s() {\n%s  return %s;\n%s}\n" %
                       (pad, jt.java(), getter, pad, jt.convert(raw, what), pad))
        if optional:
            out.append(javadoc(["Whether the record has {@code %s}." % name], indent) +
                       "%spublic boolean has%s() {\n%s  return fields.containsKey(%s);\n%s}\n" %
                       (pad, base, pad, java_string(name), pad))
        return out

    def record_body(self, name, record, cls, indent):
        pad = " " * indent
        parts = ["%spublic %s(java.util.Map<String, Object> fields) {\n%s  super(fields);\n%s}\n" %
                 (pad, cls, pad, pad)]
        for f in record.get("fields", []):
            if f.get("name") == "kind" and "value" in f:
                continue
            parts.extend(self.field_methods(name, f, indent))
        return "\n".join(parts)

    def records(self):
        for name, cls in self.names.records.items():
            r = self.schema["records"][name]
            doc = javadoc(["The record {@code %s}: %s." % (name, javadoc_text(r.get("doc", "")).rstrip(".")), "",
                           "<p>Built from the map of fields that the core answered; {@link #toMap()} gives",
                           "them all, those this version does not know included."], 0)
            self.add(cls, doc + "public final class %s extends QzRecord {\n%s}\n" %
                     (cls, self.record_body(name, r, cls, 2)))

    def kinds(self, base, table, classes, what):
        """Item, Effect or Update: a nested class per kind, the factory, and a visitor."""
        article = "An" if what[0] in "aeiou" else "A"
        nested, cases, visits = [], [], []
        accept = ("    @Override\n    public <R> R accept(Visitor<R> visitor) {\n      return visitor.%s(this);\n"
                  "    }\n")
        for kind in sorted(table):
            cls = classes[kind]
            r = table[kind]
            doc = javadoc(["The %s {@code %s}: %s." % (what, kind, javadoc_text(r.get("doc", "")).rstrip("."))], 2)
            nested.append(doc + "  public static final class %s extends %s {\n%s\n%s  }\n" %
                          (cls, base, self.record_body(kind, r, cls, 4), accept % "visit"))
            cases.append("      case %s:\n        return new %s(fields);\n" % (java_string(kind), cls))
            visits.append("    /** {@code %s}; {@link #otherwise} unless overridden. */\n"
                          "    default R visit(%s %s) {\n      return otherwise(%s);\n    }\n" %
                          (kind, cls, what, what))
        nested.append(javadoc(["%s %s of a kind this version does not know; read it with {@link #toMap()}." %
                               (article, what)], 2) +
                      "  public static final class Unknown extends %s {\n"
                      "    public Unknown(java.util.Map<String, Object> fields) {\n      super(fields);\n    }\n\n%s  }\n"
                      % (base, accept % "otherwise"))
        visitor = (javadoc(["What to do with each kind of %s, for Java hosts: override {@code visit} for the" % what,
                            "kinds you handle and {@link #otherwise} for the rest (kinds a newer core adds",
                            "included); {@code x.accept(visitor)} calls the one for x's kind."], 2) +
                   "  public interface Visitor<R> {\n%s\n    /** Every kind not visited otherwise. */\n"
                   "    R otherwise(%s %s);\n  }\n" % ("\n".join(visits), base, what))
        example = next(iter(classes.values()), "Unknown")
        body = (javadoc(["The %ss of the protocol, one nested class per kind, chosen by the {@code kind}" % what,
                         "field. In Kotlin: {@code when (x) { is %s.%s -> ... }}; in Java," % (base, example),
                         "{@code x.accept(new %s.Visitor<R>() {...})}." % base,
                         "A kind that this version does not know is a {@link Unknown}."], 0) +
                "public abstract class %s extends QzRecord {\n"
                "  %s(java.util.Map<String, Object> fields) {\n    super(fields);\n  }\n\n"
                "  /** The {@code kind} field, or null when the record has none. */\n"
                "  public final String getKind() {\n"
                "    Object kind = fields.get(\"kind\");\n    return kind instanceof String ? (String) kind : null;\n"
                "  }\n\n"
                "  /** Calls the visitor's method for this %s's kind and answers what it answers. */\n"
                "  public abstract <R> R accept(Visitor<R> visitor);\n\n"
                "  /** The %s of the kind that {@code fields} names. */\n"
                "  public static %s of(java.util.Map<String, Object> fields) {\n"
                "    Object kind = fields.get(\"kind\");\n"
                "    if (!(kind instanceof String)) return new Unknown(fields);\n"
                "    switch ((String) kind) {\n%s      default:\n        return new Unknown(fields);\n    }\n  }\n\n"
                "%s\n%s}\n" % (base, base, what, what, base, "".join(cases), visitor, "\n".join(nested)))
        self.add(base, body)

    # Handles, tuples, error codes.

    def handles(self):
        cases = []
        for kind, cls in sorted(self.names.handles.items()):
            self.add(cls, "/** A handle on a {@code %s} of the core, answered by the operations that make one. */\n"
                          "public final class %s extends Handle {\n"
                          "  %s(long number) {\n    super(%s, number);\n  }\n}\n" %
                     (javadoc_text(kind), cls, cls, java_string(kind)))
            cases.append("      case %s:\n        return new %s(number);\n" % (java_string(kind), cls))
        self.add("Handles", "/** The typed handle for a kind, called by the native side. */\nfinal class Handles {\n"
                            "  private Handles() {}\n\n"
                            "  static Handle make(String kind, long number) {\n    switch (kind) {\n%s"
                            "      default:\n        return new Handle(kind, number);\n    }\n  }\n}\n"
                 % "".join(cases))

    def tuple(self, n):
        letters = ["T%d" % i for i in range(1, n + 1)]
        params = ", ".join(letters)
        comps = []
        for i, l in enumerate(letters):
            comps.append("  /** Value %d, or null when the core answered none. */\n"
                         "  @SuppressWarnings(\"unchecked\")\n"
                         "  public %s component%d() {\n    return (%s) values[%d];\n  }\n" % (i + 1, l, i + 1, l, i))
        conv = ", ".join("Values.Converter<%s> c%d" % (l, i + 1) for i, l in enumerate(letters))
        built = ", ".join("c%d.convert(list.get(%d), what + \"[%d]\")" % (i + 1, i, i) for i in range(n))
        body = ("/**\n * The %d values of one answer, in order; {@code val (a, b, ...) = ...} in Kotlin.\n"
                " * It is also a read-only list of the values.\n */\n"
                "public final class Tuple%d<%s> extends java.util.AbstractList<Object> {\n"
                "  private final Object[] values;\n\n"
                "  Tuple%d(Object... values) {\n    this.values = values;\n  }\n\n%s\n"
                "  @Override\n  public Object get(int index) {\n    return values[index];\n  }\n\n"
                "  @Override\n  public int size() {\n    return values.length;\n  }\n\n"
                "  static <%s> Tuple%d<%s> of(Object value, String what, %s) {\n"
                "    java.util.List<Object> list = Values.toTupleList(value, what, %d);\n"
                "    return new Tuple%d<%s>(%s);\n  }\n\n"
                "  static <%s> Tuple%d<%s> ofOrNull(Object value, String what, %s) {\n"
                "    return value == null ? null : of(value, what, %s);\n  }\n}\n"
                % (n, n, params, n, "\n".join(comps), params, n, params, conv, n, n, params, built,
                   params, n, params, conv, ", ".join("c%d" % (i + 1) for i in range(n))))
        self.add("Tuple%d" % n, body)

    def error_codes(self):
        consts = []
        for e in self.schema.get("errors", []):
            code = e["code"]
            texts = ", ".join("\"%s\"" % javadoc_text(t) for t in e.get("texts", [])[:6])
            doc = ["{@code %s}: %s." % (code, javadoc_text(e.get("doc", "")).rstrip("."))]
            if texts:
                doc.append("For example " + texts + ".")
            consts.append(javadoc(doc, 2) + "  public static final String %s = %s;\n" %
                          (re.sub(r"[^A-Z0-9]+", "_", code.upper()), java_string(code)))
        self.add("ErrorCode", "/**\n * The codes of {@link QzException#getCode()}. Branch on them, never on the\n"
                              " * message; a code this version does not know may come from a newer core.\n */\n"
                              "public final class ErrorCode {\n  private ErrorCode() {}\n\n%s}\n" % "\n".join(consts))


def main(argv):
    if len(argv) < 3 or (len(argv) == 4 and argv[3] != "--list") or len(argv) > 4:
        sys.stderr.write("usage: generate.py SCHEMA OUTDIR [--list]\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    try:
        files = Generator(schema).run()
    except (SchemaError, KeyError, TypeError) as e:
        sys.stderr.write("generate.py: %s: %s\n" % (argv[1], e))
        return 1
    out = argv[2]
    if len(argv) == 4:
        for path in sorted(files):
            print(os.path.join(out, path))
        return 0
    os.makedirs(os.path.join(out, PACKAGE), exist_ok=True)
    for path, text in files.items():
        full = os.path.join(out, path)
        old = None
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    # Sources of kinds the schema no longer has would still compile.
    for name in os.listdir(os.path.join(out, PACKAGE)):
        if name.endswith(".java") and "%s/%s" % (PACKAGE, name) not in files:
            os.remove(os.path.join(out, PACKAGE, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
