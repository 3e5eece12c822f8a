# Sources and tests of the catalog, details and puzzle-state queries.
target_sources(qzcore PRIVATE
)
set(QZ_STORAGE_QUERY_TESTS
)
