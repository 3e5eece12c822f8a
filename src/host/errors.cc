// The error codes' table: what each means, what a host does, its texts.

#include "host/errors.h"

#include <array>

namespace qz::host {

// Holds constant tables that describe error answers to hosts; nothing here raises an error. Each
// list of texts belongs to one code, kDocs joins the lists to their codes and advice, and
// error_docs() hands out a view of the result. The texts must keep step with the raise sites:
// errors_test.cc scans the sources and fails when a raised text is missing from the list of its
// own code. This shape names the extra fields that the entries of kDocs refer to.
const protocol::shape::Shape<5> kErrorFields{
    "error", "the extra fields of an error answer",
    {{{"argument", "text", "the argument at fault, by the name the schema gives it", true},
      {"value", "any", "that argument as sent; a text cut to its first 200 characters", true},
      {"sqlite", "integer", "SQLite's extended result code", true},
      {"path", "text", "the file concerned", true},
      {"detail", "text", "a sentence on what the host can do about it", true}}}};

namespace {

// The scan in errors_test.cc compares by prefix: the string literal that opens a raise site must
// be the start of an entry under the same code. A literal "unknown module: " is thus covered by
// "unknown module: MODULE", while a reworded beginning fails. The last entry, "no request", is
// what qz_session_call answers to a null request.
constexpr std::string_view kBadRequest[] = {
    "request is not valid JSON",
    "request nests deeper than 128 levels",
    "request is not a JSON object",
    "request has no call",
    "OP: args is not a list",
    "integer out of range: NUMBER",
    "no request",
};

// The module is looked at first: "nomodule.x" gives "unknown module: nomodule", while
// "db.nothing", whose module exists, gives "unknown operation: db.nothing".
constexpr std::string_view kUnknownOperation[] = {
    "unknown module: MODULE",
    "unknown operation: MODULE.OPERATION",
};

// An Error raised without a code is counted as kBadArgument by the scan in errors_test.cc, so its
// text has to be listed here.
constexpr std::string_view kBadArgument[] = {
    // The boundary's own checks.
    "OP: missing argument NAME",
    "OP: argument NAME must be KIND, got KIND",
    "OP: argument NAME is not a handle: VALUE",
    "OP: argument NAME: handle N is a KIND, not the kind this operation takes",
    "OP: argument NAME out of range",
    "OP: argument NAME does not fit the board",
    "OP: argument NAME PROBLEM",
    // Storage and the bridge.
    "db-sql.new: missing argument db*",
    "database path contains a NUL byte",
    "too many arguments: N for M parameters",
    "cannot bind a KIND to parameter N",
    "locations record lacks FIELD",
    "invalid app",
    "update-puzzle: KEY must be KIND, got KIND",
    "puzzle-state-hide: time must be a number, got KIND",
    "expected KIND, got KIND",
    // Screen models.
    "section out of range: N",
    "row out of range: N",
    "tab not number: KIND",
    "tab not integer: KIND",
    "tab too small: N",
    "tab too large: N",
    "expected number TAB: KIND",
    "expected integer TAB: KIND",
    "expected string result: absent",
    "invalid layer",
    "index out of bounds",
    "invalid index",
    "invalid side: VALUE",
    "invalid section kind: KIND",
    "cannot push section kind: KIND",
    "section offset out of bounds: N",
    "width must be a finite number: VALUE",
    "invalid perspective: VALUE",
    "puzzle identifier not number: KIND",
    "puzzle identifier not integer: ID",
    // Assets.
    "unknown style: STYLE",
    "unknown artwork: NAME",
    "unknown store: STORE",
    "expected string TERM: KIND",
    "expected number COUNT: KIND",
    "expected string STYLE: KIND",
    // Board and hints.
    "invalid title count: N",
    "unsupported groups-per-side: N",
    "unsupported subtitle count: N",
    "board too large: groups-per-side G, subtitle count N",
    "row table does not fit the board",
    "column table does not fit the board",
    // Manifest.
    "malformed line: LINE",
    "hash too short: HASH",
    "hash too long: HASH",
    "invalid hash: HASH",
    "incorrectly sorted file: FILE",
    "unsafe file: FILE",
    "OP: argument manifest has no content",
    "OP: argument manifest: content must be text, got KIND",
    "OP: argument manifest does not match its content",
};

// Only for handles that are not open, such as handle 4 used after session.free. An open handle of
// another kind falls under kBadArgument.
constexpr std::string_view kNotOpen[] = {
    "OP: argument NAME: handle N is not open",
    "database is closed",
};

// These are for ids of the right type that match nothing, such as 999; a text like "101" in place
// of an integer is a bad argument.
constexpr std::string_view kNotFound[] = {
    "puzzle not in catalog: ID",
    "puzzle has no details: ID",
    "puzzle not found: ID",
};

// "invalid app" and "unknown store: STORE" also stand in kBadArgument, so the text alone does not
// settle the code.
constexpr std::string_view kBadState[] = {
    // The model's state.
    "puzzle not set",
    "puzzle not solved: ID (no state)",
    "puzzle not solved: ID (no award)",
    "no pushed layer",
    "already selecting",
    "not selecting",
    "no items selected",
    "unknown action for section",
    "pushed section changed: KEY is no longer at offset N, read the lists again",
    "statement already in use: SQL",
    "cannot attach the library again: a transaction or a row iteration is open",
    "state file is open: PATH",
    // The set-up: session.check tells what is wrong with it.
    "QZ_APP is not set",
    "app-guide-file: QZ_APP is not set",
    "QZ_APP not set",
    "QZ_LIB not set",
    "invalid app",
    "invalid app: APP",
    "expected table result: absent",
    "unknown store: STORE",
    "languages not supported",
    "no perspective switch in this edition",
};

// The first two entries are general patterns: "SELEC 1" yields its message, "[SQLite 1]:", a
// newline and the statement. 275 is SQLite's extended code for a failed CHECK, 19 + 256. The first
// CHECK wants exactly one of details and award to be NULL: details "[1]" with award 0 fails, since
// 0 is not NULL and both sides of <> are then false.
constexpr std::string_view kStorage[] = {
    "MESSAGE [SQLite CODE]",
    "MESSAGE [SQLite CODE]:\nSQL",
    "unable to open database file [SQLite 14]",
    "database is locked [SQLite 5]",
    "attempt to write a readonly database [SQLite 8]",
    "CHECK constraint failed: (details IS NULL) <> (award IS NULL) [SQLite 275]",
    "CHECK constraint failed: is_hidden = 0 OR award IS NULL [SQLite 275]",
    "puzzle has no labels: ID",
    "clues of puzzle ID is not a JSON array",
    "solution of puzzle ID is not a JSON array of arrays",
    "solution of puzzle ID is not a list of cell indices",
    "labels of puzzle ID: label N has no title",
    "cannot DO PATH: REASON",
    "cannot read PATH: REASON",
    "cannot set aside PATH: REASON",
    "the library's list index is damaged and its catalog has changed: show the library again",
};

// "no session" and "out of memory" are also written out as literal JSON in capi.cc, so a change of
// wording must be made there too.
constexpr std::string_view kInternal[] = {
    "out of memory",
    "no session",
    "internal error: WHAT",
    "internal inconsistency: empty section before move",
    "internal inconsistency: empty section after move",
    "move updates: no view of tab N",
    "invalid app table: WHY",
    "unsupported JSON value: VALUE",
    "operation registered twice: OPERATION",
    "list index: cannot read the index just built for LIST",
};

// Entries stand in the order of ErrorCode; errors_test.cc checks each code against its position
// and expects eight. The members are code, meaning, host advice, extra fields and texts. The
// middle three are all string views, so swapping two of them still compiles. The fields are names
// from kErrorFields separated by blanks, and an empty text means the code carries none.
constexpr ErrorDoc kDocs[] = {
    {ErrorCode::kBadRequest, "the request line cannot be read as a request",
     "a fault of the host's JSON layer: send one JSON object per request, with a text `call` and a list `args`",
     "", kBadRequest},
    {ErrorCode::kUnknownOperation, "no such module or operation",
     "a host built against another version of the protocol: check `session.version` and docs/protocol.json", "",
     kUnknownOperation},
    {ErrorCode::kBadArgument,
     "an argument is missing, of the wrong kind, out of range, not a handle or a handle of another kind",
     "a fault of the host's call: `argument` names the argument at fault, `value` shows what was sent",
     "argument value", kBadArgument},
    {ErrorCode::kNotOpen, "a handle that was released or never opened, or a database already closed",
     "make the object again (db.new, MODULE.new); keep handles open as long as their screens exist",
     "argument value", kNotOpen},
    {ErrorCode::kNotFound, "a puzzle that the catalog, the details or the library's lists do not hold",
     "the puzzle is not in this library (an old id, another edition's): refresh the list it came from",
     "argument value", kNotFound},
    {ErrorCode::kBadState,
     "the model's state, or the set-up, does not allow the operation: no puzzle set, no pushed layer, not "
     "selecting; the environment names no app or one that has no such screen",
     "call in the order the screens do (set a puzzle first, push a layer before selecting); for the set-up, "
     "ask session.check and fix what it reports",
     "", kBadState},
    {ErrorCode::kStorage,
     "SQLite or the file system failed, or a library file holds data the core cannot read: a missing or "
     "read-only file, a locked database, a table rule broken",
     "`sqlite` and `path` say what failed where; a missing state folder is the host's to create (QZ_HOME); "
     "for a table rule, `detail` says what the call must change; a damaged library file needs the file again",
     "sqlite path detail", kStorage},
    {ErrorCode::kInternal, "the core cannot go on with this request: out of memory, no session, a fault of the core",
     "report it; the session answers the next request", "", kInternal},
};

}  // namespace

// The view points at static data, so it stays valid for the whole run and the caller frees
// nothing.
std::span<const ErrorDoc> error_docs() { return kDocs; }

}  // namespace qz::host
