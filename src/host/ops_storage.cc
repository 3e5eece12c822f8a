#include "host/registry.h"
namespace qz::host {
void register_db_path_ops(Registry&) {}
void register_db_ops(Registry&) {}
void register_db_sql_ops(Registry&) {}
}
