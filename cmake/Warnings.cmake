function(tavok_warnings target)
    # clang (the fuzzing build) spells the local-shadowing warning differently, and calls RapidJSON's
    # member-iterator comparisons ambiguous under C++20 (the header is not ours)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow-uncaptured-local> -Wnon-virtual-dtor
        -Woverloaded-virtual -Wno-unused-parameter $<$<CXX_COMPILER_ID:Clang>:-Wno-ambiguous-reversed-operator>)
    if(TAVOK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
