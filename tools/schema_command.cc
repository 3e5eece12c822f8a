// qz schema: the protocol described by the code.
//
//   qz schema            the protocol schema, as docs/protocol.json keeps it
//   qz schema --guide    the guide's tables of records, effects and errors,
//                        as docs/host-protocol.md holds them between its
//                        "generated" markers
//   qz schema --update-guide FILE
//                        writes those tables into FILE between its markers
//
// scripts/schema writes both into docs/.

#include <fstream>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "host/schema.h"
#include "host/schema_guide.h"

namespace qz::tools {

void add_schema_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("schema", "Print the protocol schema: every operation, record, effect and error");
  auto guide = std::make_shared<bool>(false);
  auto update = std::make_shared<std::string>();
  cmd->add_flag("--guide", *guide, "Print the guide's generated tables instead");
  cmd->add_option("--update-guide", *update, "Write the generated tables into this guide, between its markers");
  cmd->callback([&status, guide, update] {
    run_reporting_errors(status, "qz schema: ", [&] {
      if (update->empty()) {
        std::cout << (*guide ? host::guide_tables(host::protocol_schema()) : host::protocol_schema_text());
        return;
      }
      std::ifstream in(*update);
      if (!in) throw Error(ErrorCode::kStorage, "cannot read " + *update);
      std::stringstream text;
      text << in.rdbuf();
      std::string updated = host::with_guide_tables(text.str(), host::guide_tables(host::protocol_schema()));
      std::ofstream out(*update, std::ios::trunc);
      out << updated;
      if (!out.flush()) throw Error(ErrorCode::kStorage, "cannot write " + *update);
    });
  });
}

}  // namespace qz::tools
