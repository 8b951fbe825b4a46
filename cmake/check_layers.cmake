cmake_minimum_required(VERSION 3.25)
# Fails when a file of property-report's SOURCE directory includes a header
# of a layer above its own. The layers, lowest first: the check's rules,
# its grammar, its judges; the report's own pieces (the files directly in
# SOURCE); the check's formats; its run; the report's formats (report/);
# the command (main.cpp, tools/).
set(layers rules grammar judges base formats confirm run report command)

# The layer of a file, by its path relative to SOURCE.
function(layer_of relative result)
  if(relative MATCHES "^check/([a-z]+)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^report/")
    set(${result} report PARENT_SCOPE)
  elseif(relative MATCHES "^(main\\.cpp|tools/)")
    set(${result} command PARENT_SCOPE)
  elseif(relative MATCHES "^[^/]+\\.(h|cpp)$")
    set(${result} base PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*.h ${SOURCE}/*.cpp)
set(wrong)
foreach(file IN LISTS files)
  layer_of(${file} own)
  list(FIND layers "${own}" own_rank)
  if(own_rank EQUAL -1)
    continue()  # the tests, which may name any layer
  endif()
  file(STRINGS ${SOURCE}/${file} includes REGEX "^#include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "^property-report/" "" header "${header}")
    if(NOT EXISTS ${SOURCE}/${header})
      continue()  # another library's, or the standard one's
    endif()
    layer_of(${header} theirs)
    list(FIND layers "${theirs}" their_rank)
    if(their_rank GREATER own_rank)
      list(APPEND wrong "${file} (${own}) includes ${header} (${theirs})")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " listed)
  message(FATAL_ERROR "Includes against the order of the layers (${layers}):\n  ${listed}")
endif()
