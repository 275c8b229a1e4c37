function(tavok_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
        -Woverloaded-virtual -Wno-unused-parameter)
    if(TAVOK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
