// libqzcore.so has no code of its own: every object comes from the qzcore
// archive, linked whole. CMake needs one source to make the target.
