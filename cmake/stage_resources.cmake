# Run by the build after the asset generator: copies the hand-made data next to the generated
# pictures and sounds, so the build tree holds one complete resource folder like an install, and
# lists every file of that folder in its manifest, which the game checks at start.
#   cmake -DSOURCE=<resources> -DOUT=<build>/resources -DMANIFEST=<name> -P stage_resources.cmake
# Compared by content, not by time stamp: a file changed within the same second as its last copy
# (a stash popped, a checkout) would otherwise keep its stale copy.
file(GLOB_RECURSE sources RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(relative IN LISTS sources)
  get_filename_component(folder "${OUT}/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${relative}" "${OUT}/${relative}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB_RECURSE staged RELATIVE "${OUT}" "${OUT}/*")
list(FILTER staged EXCLUDE REGEX "(^|/)\\.")
list(REMOVE_ITEM staged "${MANIFEST}")
list(SORT staged)
list(LENGTH staged count)
string(REPLACE ";" "\n" lines "${staged}")
file(WRITE "${OUT}/${MANIFEST}.tmp" "# Rolvex resources: ${count} files\n${lines}\n")
file(RENAME "${OUT}/${MANIFEST}.tmp" "${OUT}/${MANIFEST}")
