/*
 * Checks that an Error carries its code, message and fields intact from where it is made to where
 * it is caught. Copies share their state until one of them is changed, so the tests change a copy
 * and then look at the one it came from. The codes are compared with the exact names that
 * responses use.
 */
#include "qz/error.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(Error, CodesHaveTheirWireNames) {
  struct Case {
    ErrorCode code;
    std::string_view name;
  } cases[] = {
      {ErrorCode::kBadRequest, "bad-request"}, {ErrorCode::kUnknownOperation, "unknown-operation"},
      {ErrorCode::kBadArgument, "bad-argument"}, {ErrorCode::kNotOpen, "not-open"},
      {ErrorCode::kNotFound, "not-found"},     {ErrorCode::kBadState, "bad-state"},
      {ErrorCode::kStorage, "storage"},        {ErrorCode::kInternal, "internal"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_code_name(c.code), c.name) << c.name;
}

TEST(Error, AMessageAloneIsABadArgument) {
  Error e("tab too large: 5");
  EXPECT_EQ(e.code(), ErrorCode::kBadArgument);
  EXPECT_EQ(e.message(), "tab too large: 5");
  EXPECT_TRUE(e.fields().empty());
}

TEST(Error, FieldsBelongToTheCopyThatAddsThem) {
  Error first(ErrorCode::kStorage, "disk I/O error [SQLite 10]");
  Error second = first;
  // The first with() gives this copy its own state before adding the field; otherwise the fields
  // would show up in first too.
  second.with("sqlite", 10).with("path", "/tmp/x");
  EXPECT_TRUE(first.fields().empty());
  EXPECT_EQ(second.fields().get("sqlite"), Value(10));
  EXPECT_EQ(second.fields().get("path"), Value("/tmp/x"));
  // recoded() works on a temporary, so second is copied first. The copy keeps both fields and only
  // its code changes.
  Error third = Error(second).recoded(ErrorCode::kInternal);
  EXPECT_EQ(second.code(), ErrorCode::kStorage);
  EXPECT_EQ(third.code(), ErrorCode::kInternal);
  EXPECT_EQ(third.fields().size(), 2u);
}

TEST(Error, ThrownWithFieldsArrivesWithThem) {
  try {
    throw Error(ErrorCode::kNotFound, "puzzle not in catalog: 7").with("argument", "puzzle-id");
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
    EXPECT_EQ(e.fields().get("argument"), Value("puzzle-id"));
  }
}

}  // namespace
}  // namespace qz
