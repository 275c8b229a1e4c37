# Compiles data files into a library; game code reads them with embeddedFile("name").
function(tavok_embed target files root)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${root} "-DFILES=${files}"
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedWrite.cmake
        DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedWrite.cmake
        COMMENT "Embedding ${target}" VERBATIM)
    add_library(${target} STATIC ${out} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../engine/base/Embedded.h)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
endfunction()
