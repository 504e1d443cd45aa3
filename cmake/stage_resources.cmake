# Run by the build after the asset generator: copies the hand-made data next to the generated
# pictures and sounds, so the build tree holds one complete resource folder like an install, and
# lists every file of that folder in its manifest, which the game checks at start.
#   cmake -DSOURCE=<resources> -DOUT=<build>/resources -DMANIFEST=<name> -P stage_resources.cmake
file(COPY "${SOURCE}/" DESTINATION "${OUT}")
file(GLOB_RECURSE staged RELATIVE "${OUT}" "${OUT}/*")
list(FILTER staged EXCLUDE REGEX "(^|/)\\.")
list(REMOVE_ITEM staged "${MANIFEST}")
list(SORT staged)
list(LENGTH staged count)
string(REPLACE ";" "\n" lines "${staged}")
file(WRITE "${OUT}/${MANIFEST}.tmp" "# Rolvex resources: ${count} files\n${lines}\n")
file(RENAME "${OUT}/${MANIFEST}.tmp" "${OUT}/${MANIFEST}")
