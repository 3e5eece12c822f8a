// The registry of every module's operations, built once on first use.

#include "host/registry.h"

namespace qz::host {

const Registry& registry() {
  static const Registry instance = [] {
    Registry r;
    register_db_path_ops(r);
    register_db_ops(r);
    register_db_sql_ops(r);
    register_db_sql_query_ops(r);
    register_scaffold_ops(r);
    register_screen_ops(r);
    register_atrium_ops(r);
    register_atrium_moves_ops(r);
    register_atrium_checks(r);
    register_board_ops(r);
    register_assets_ops(r);
    register_manifest_ops(r);
    register_session_ops(r);
    return r;
  }();
  return instance;
}

}  // namespace qz::host
