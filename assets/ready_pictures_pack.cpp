// The pack of pictures stored ready to draw, taken into the program as it is: read-only data,
// on a 64-byte boundary, so that each picture's rows can be drawn from where they lie.

// The pack's bounds, seen from C++ as two arrays.
asm(R"(
  .section .rodata.varlo_ready_pictures, "a"
  .balign 64
  .globl varlo_ready_pictures
  .hidden varlo_ready_pictures
varlo_ready_pictures:
  .incbin ")" VARLO_READY_PACK R"("
  .globl varlo_ready_pictures_end
  .hidden varlo_ready_pictures_end
varlo_ready_pictures_end:
  .previous
)");
