// The page's own unpacking of its parts (scripts/web/assemble-page.py packs them): each is LZMA
// compressed (a third smaller than gzip for the code) and written as text seven bits a character,
// the few characters an HTML script element cannot hold carried by two-byte ones (an eighth more
// than the bytes, where Base64 adds a third).

// Seven-bit text back to bytes: `count` of them.
function charmwalkBytesFromText(text, count) {
  var out = new Uint8Array(count);
  var at = 0, bits = 0, held = 0;
  function put(v) {
    held = (held << 7) | v;
    bits += 7;
    if (bits >= 8) {
      bits -= 8;
      if (at < count) out[at++] = (held >>> bits) & 0xff;
      held &= (1 << bits) - 1;
    }
  }
  // The values a two-byte character stands for, by its top bits (one more than their place).
  var unsafe = [0, 13, 60];
  for (var i = 0; i < text.length; ++i) {
    var c = text.charCodeAt(i);
    if (c < 128) {
      put(c);
    } else {
      var which = c >> 7;
      if (which >= 4) {  // the last chunk, with none after it
        put(unsafe[which - 4]);
      } else {
        put(unsafe[which - 1]);
        put(c & 127);
      }
    }
  }
  if (at !== count) throw new Error('the page is cut short (' + at + ' of ' + count + ' bytes)');
  return out;
}

// LZMA ("lzma alone": 13 header bytes, then the range-coded stream) into `size` bytes.
function charmwalkLzma(input, size) {
  var props = input[0];
  var lc = props % 9, lp = ((props / 9) | 0) % 5, pb = (props / 45) | 0;
  var out = new Uint8Array(size);
  var pos = 13;
  var range = 0xffffffff, code = 0;
  for (var k = 0; k < 5; ++k) code = ((code << 8) | input[pos++]) >>> 0;

  // All the probabilities in one array, by offset.
  var lit = 0;
  var isMatch = lit + (0x300 << (lc + lp));
  var isRep = isMatch + 192, isRepG0 = isRep + 12, isRepG1 = isRepG0 + 12, isRepG2 = isRepG1 + 12;
  var isRep0Long = isRepG2 + 12;
  var posSlot = isRep0Long + 192;   // 4 trees of 64
  var posCoders = posSlot + 256;    // 115
  var align = posCoders + 115;      // 16
  var lenCoder = align + 16;        // 514 each: choice, choice2, low 16x8, mid 16x8, high 256
  var repLenCoder = lenCoder + 514;
  var probs = new Uint16Array(repLenCoder + 514).fill(1024);

  function bit(i) {
    var p = probs[i];
    var bound = (range >>> 11) * p;
    var b;
    if (code < bound) {
      range = bound;
      probs[i] = p + ((2048 - p) >> 5);
      b = 0;
    } else {
      range -= bound;
      code -= bound;
      probs[i] = p - (p >> 5);
      b = 1;
    }
    if (range < 0x1000000) {
      range = (range * 256) >>> 0;
      code = ((code << 8) | input[pos++]) >>> 0;
    }
    return b;
  }
  function tree(base, n) {
    var m = 1;
    for (var i = 0; i < n; ++i) m = (m << 1) + bit(base + m);
    return m - (1 << n);
  }
  function reverse(base, n) {
    var m = 1, s = 0;
    for (var i = 0; i < n; ++i) {
      var b = bit(base + m);
      m = (m << 1) + b;
      s |= b << i;
    }
    return s;
  }
  function direct(n) {
    var r = 0;
    while (n--) {
      range >>>= 1;
      var b = code >= range ? 1 : 0;
      if (b) code -= range;
      r = r * 2 + b;
      if (range < 0x1000000) {
        range = (range * 256) >>> 0;
        code = ((code << 8) | input[pos++]) >>> 0;
      }
    }
    return r;
  }
  function length(base, posState) {
    if (!bit(base)) return tree(base + 2 + posState * 8, 3);
    if (!bit(base + 1)) return 8 + tree(base + 130 + posState * 8, 3);
    return 16 + tree(base + 258, 8);
  }

  var pbMask = (1 << pb) - 1, lpMask = (1 << lp) - 1;
  var state = 0, rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
  var at = 0;
  while (at < size) {
    var posState = at & pbMask;
    if (!bit(isMatch + (state << 4) + posState)) {
      var prev = at > 0 ? out[at - 1] : 0;
      var base = lit + 0x300 * (((at & lpMask) << lc) + (prev >> (8 - lc)));
      var symbol = 1;
      if (state >= 7) {
        var matchByte = out[at - rep0 - 1];
        do {
          var matchBit = (matchByte >> 7) & 1;
          matchByte <<= 1;
          var b = bit(base + ((1 + matchBit) << 8) + symbol);
          symbol = (symbol << 1) | b;
          if (matchBit !== b) break;
        } while (symbol < 0x100);
      }
      while (symbol < 0x100) symbol = (symbol << 1) | bit(base + symbol);
      out[at++] = symbol - 0x100;
      state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
      continue;
    }
    var len;
    if (bit(isRep + state)) {
      if (!bit(isRepG0 + state)) {
        if (!bit(isRep0Long + (state << 4) + posState)) {
          state = state < 7 ? 9 : 11;
          out[at] = out[at - rep0 - 1];
          ++at;
          continue;
        }
      } else {
        var dist;
        if (!bit(isRepG1 + state)) {
          dist = rep1;
        } else {
          if (!bit(isRepG2 + state)) {
            dist = rep2;
          } else {
            dist = rep3;
            rep3 = rep2;
          }
          rep2 = rep1;
        }
        rep1 = rep0;
        rep0 = dist;
      }
      len = length(repLenCoder, posState);
      state = state < 7 ? 8 : 11;
    } else {
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      len = length(lenCoder, posState);
      state = state < 7 ? 7 : 10;
      var slot = tree(posSlot + (len < 3 ? len : 3) * 64, 6);
      if (slot < 4) {
        rep0 = slot;
      } else {
        var n = (slot >> 1) - 1;
        var d = (2 | (slot & 1)) * (1 << n);
        if (slot < 14) d += reverse(posCoders + d - slot, n);
        else d += direct(n - 4) * 16 + reverse(align, 4);
        rep0 = d;
      }
    }
    len += 2;
    if (rep0 >= at) throw new Error('the packed data is damaged');
    var from = at - rep0 - 1;
    var end = Math.min(at + len, size);
    while (at < end) out[at++] = out[from++];
  }
  return out;
}

// One part of the page, by its element's id: the element goes once read.
function charmwalkPart(id) {
  var element = document.getElementById(id);
  var packed = charmwalkBytesFromText(element.textContent, +element.getAttribute('data-packed'));
  var size = +element.getAttribute('data-size');
  element.remove();
  return charmwalkLzma(packed, size);
}
