# Writes the pictures of the manuals into GALLERY: the app tests of FILTER with their gallery on
# (offscreen, virtual card), then views drawn by the command-line program CLI. A failing test
# leaves its pictures out and is reported, it does not stop the build; the manual tool reports
# each picture that is missing.
file(MAKE_DIRECTORY ${GALLERY})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{SONALYX_VIEW_GALLERY} ${GALLERY})
execute_process(COMMAND ${TEST_PROGRAM} --gtest_filter=${FILTER} --gtest_brief=1
    RESULT_VARIABLE result OUTPUT_FILE ${GALLERY}/gallery-tests.log ERROR_QUIET)
if(NOT result EQUAL 0)
    message(WARNING "app tests for the manual pictures failed (${result}): see ${GALLERY}/gallery-tests.log")
endif()
unset(ENV{SONALYX_VIEW_GALLERY})

# A short two-channel recording and the analyses the manual shows, drawn by sonalyx-cli render.
set(w ${GALLERY}/cli)
file(MAKE_DIRECTORY ${w})
# One step per line, its arguments separated by '|'.
set(steps
    "generate|--sine|1000:-6:3000:-12|--noise|-50:-40|--seconds|1|-o|${w}/demo.wav"
    "render|${w}/demo.wav|--size|480x600|-o|${GALLERY}/cli-wave.png"
    "analyze|spectrum|${w}/demo.wav|--points|4096|--window|hanning|--average|8|-o|${w}/spec.opr"
    "render|${w}/spec.opr|--size|480x600|-o|${GALLERY}/cli-spectrum.png"
    "analyze|transfer|${w}/demo.wav|--points|4096|--window|hanning|--average|8|-o|${w}/tf.opr"
    "render|${w}/tf.opr|--kind-mode|logmag|--size|480x600|-o|${GALLERY}/cli-transfer.png"
    "calc|--init|gain|--fs|48000|--points|4096|--gain|10:x|--integral|1,0.1:x|--resonance|1,1,10:x|--open|-o|${w}/loop.opr"
    "render|${w}/loop.opr|--kind-mode|logmag|--size|480x600|-o|${GALLERY}/cli-loop.png"
    "tube|${TUBES}/300B.csv|--size|800x500|-o|${GALLERY}/cli-tube-300B.png")
foreach(step IN LISTS steps)
    string(REPLACE "|" ";" args "${step}")
    execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(WARNING "sonalyx-cli ${step}: ${err}")
    endif()
endforeach()
# The command list the manual shows.
execute_process(COMMAND ${CLI} help OUTPUT_FILE ${GALLERY}/cli-help.txt)
file(TOUCH ${STAMP})
