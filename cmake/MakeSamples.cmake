# Writes the sample files with the myrvex-cli just built, so that they are always in the current
# file format: cmake -DCLI=path/to/myrvex-cli -DOUT=folder -P MakeSamples.cmake
file(MAKE_DIRECTORY ${OUT})
# A seeded run, so that every build writes the same bytes; StatMask 33 keeps the best-length
# charts and the start-cities chart, so the colony has both companions.
execute_process(
    COMMAND ${CLI} run --alg "Min-Max Ant System" --cities 30 --epochs 500 --seed 7 --set StatMask=33
            --save-cities ${OUT}/cities-30.xml --save-graph ${OUT}/colony-30.xml
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "myrvex-cli could not write the samples (${rc}): ${err}")
endif()
foreach(f cities-30.xml colony-30.xml colony-30_Charts.xml colony-30_CitiesChart.xml)
    if(NOT EXISTS ${OUT}/${f})
        message(FATAL_ERROR "myrvex-cli did not write the sample ${f}")
    endif()
endforeach()
