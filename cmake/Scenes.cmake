# Scenes: YAML sources compiled into ".kelream" scene files under res/, through the same schema as the reader.
# Include after cmake/Assets.cmake.
set(TEMBRIL_SCENE_SCHEMA ${CMAKE_SOURCE_DIR}/src/kelream/KelreamInfo.proto)
set(TEMBRIL_SCENE_PYTHON ${CMAKE_BINARY_DIR}/generated/python)
file(GLOB TEMBRIL_SCENEKIT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/scene/scenekit/*.py)

add_custom_command(OUTPUT ${TEMBRIL_SCENE_PYTHON}/KelreamInfo_pb2.py
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEMBRIL_SCENE_PYTHON}
    COMMAND protobuf::protoc -I${CMAKE_SOURCE_DIR}/src/kelream --python_out=${TEMBRIL_SCENE_PYTHON}
            ${TEMBRIL_SCENE_SCHEMA}
    DEPENDS ${TEMBRIL_SCENE_SCHEMA} protobuf::protoc
    COMMENT "Generating the scene-file schema for the scene compiler" VERBATIM)

# tembril_scene(SOURCE scenes/x.yaml OUTPUT scenes/x.kelream [DEPENDS sheets/x.plist ...]): one scene. Every YAML
# file beside the source counts as a possible include; DEPENDS names the built assets (under res/) whose frames
# the scene uses, so that the sheets exist when the compiler checks the frames.
function(tembril_scene)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "DEPENDS" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE})
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB neighbours CONFIGURE_DEPENDS ${folder}/*.yaml)
    set(assets)
    foreach(asset ${ARG_DEPENDS})
        list(APPEND assets ${TEMBRIL_RES}/${asset})
    endforeach()
    set(output ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/scene/scene.py ${source} ${output}
                --schema ${TEMBRIL_SCENE_PYTHON} --res ${TEMBRIL_RES}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/scene/scene.py ${TEMBRIL_SCENEKIT} ${TEMBRIL_SCENE_PYTHON}/KelreamInfo_pb2.py
                ${neighbours} ${assets}
        COMMENT "Compiling ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${output})
endfunction()

# tembril_skeleton(SOURCE skeletons/x.yaml OUTPUT skeletons): a skeleton that scenes show, written by the skeleton
# packer as x.json, x.skel, x.atlas and its page pictures into that folder under res/.
function(tembril_skeleton)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE})
    get_filename_component(name ${source} NAME_WE)
    set(folder ${TEMBRIL_RES}/${ARG_OUTPUT})
    set(outputs ${folder}/${name}.json ${folder}/${name}.skel ${folder}/${name}.atlas)
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/skeleton/skeleton_pack.py ${source} ${folder}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/skeleton/skeleton_pack.py ${source}
        COMMENT "Packing ${ARG_OUTPUT}/${name}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT}/${name} ${outputs})
endfunction()
