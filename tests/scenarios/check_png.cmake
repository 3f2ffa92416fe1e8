# cmake -DFILE=picture.png -P check_png.cmake: fails unless FILE is a PNG of 1280 x 720 pixels.
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "no file ${FILE}")
endif()
file(READ "${FILE}" header LIMIT 24 HEX)
# Signature, then the IHDR chunk: width 0x500 (1280) and height 0x2d0 (720).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000500000002d0$")
  message(FATAL_ERROR "${FILE} is not a 1280 x 720 PNG (header ${header})")
endif()
