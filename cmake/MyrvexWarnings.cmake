# Warnings go on our own targets only, so third-party code stays out of -Werror.
function(myrvex_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Woverloaded-virtual
        # GCC 12 reports false -Wrestrict hits inside libstdc++'s string code at -O3.
        $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    if(MYRVEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
