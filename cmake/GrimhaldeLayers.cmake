# Our code is built in layers: the signal-processing blocks (dsp/), the plug-in processor
# (processor/ with platform/), the editor (editor/), and the plug-in target around them. Each
# layer is an object library whose objects go into the plug-in's shared code once, and each
# compiles against an include root of its own that holds only the folders and framework modules
# it may use, so an include from a layer above it fails to compile.
#
# The framework's modules are compiled once, in the plug-in's shared code target; the layers see
# their headers with the same definitions, through their include roots.

function(grimhalde_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;FOLDERS;MODULES;LINK")

  add_library(${target} OBJECT ${layer_SOURCES})

  set(root "${CMAKE_BINARY_DIR}/layer_includes/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS layer_FOLDERS)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  foreach(module IN LISTS layer_MODULES)
    get_target_property(modules_folder juce::${module} INTERFACE_JUCE_MODULE_PATH)
    file(CREATE_LINK "${modules_folder}/${module}" "${root}/${module}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")

  # Compiled exactly as the plug-in's shared code compiles the framework.
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:GRIMHALDE,COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE ${GRIMHALDE_WARNING_FLAGS})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${target}
    PRIVATE
      juce::juce_recommended_config_flags
      juce::juce_recommended_lto_flags
    PUBLIC
      ${layer_LINK})
endfunction()
