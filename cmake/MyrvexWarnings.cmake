# Warnings go on our own targets only, so third-party code stays out of -Werror.
function(myrvex_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Woverloaded-virtual)
    if(MYRVEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
