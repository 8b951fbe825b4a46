# Makes a JSON schema that stands alone: each schema that it refers to by
# name goes inside it, as a $defs entry that keeps its own $id (JSON Schema
# 2020-12 bundling), so that no validator looks for it elsewhere, on disk or
# on the network. The borrowed schemas stay written once, in their files.
#   cmake -DSOURCE=in.json "-DBORROWED=a.schema.json;b.schema.json" -DOUTPUT=out.json -P bundle_schema.cmake
file(READ "${SOURCE}" schema)
foreach(borrowed ${BORROWED})
  file(READ "${borrowed}" inner)
  get_filename_component(name "${borrowed}" NAME_WE)
  string(JSON schema SET "${schema}" "$defs" "${name}" "${inner}")
endforeach()
file(WRITE "${OUTPUT}" "${schema}\n")
