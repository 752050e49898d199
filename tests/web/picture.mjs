// What a screenshot shows, measured by the page's browser itself (it decodes the PNG, so no
// image library is needed; in the game's own tab, as a tab in the background gets no frames): how many distinct colours (in 5 bits a channel, on an 8-pixel grid), and the mean
// colour of the top and the bottom fifth.
export async function pictureOf(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    const { data } = g.getImageData(0, 0, img.width, img.height);
    const seen = new Set();
    const band = (y0, y1) => {
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = y0; y < y1; y += 4)
        for (let x = 0; x < img.width; x += 4) {
          const i = (y * img.width + x) * 4;
          for (let c = 0; c < 3; ++c) sum[c] += data[i + c];
          ++n;
        }
      return sum.map((s) => Math.round(s / n));
    };
    for (let y = 0; y < img.height; y += 8)
      for (let x = 0; x < img.width; x += 8) {
        const i = (y * img.width + x) * 4;
        seen.add(((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3));
      }
    const fifth = Math.floor(img.height / 5);
    return { width: img.width, height: img.height, colours: seen.size,
      top: band(0, fifth), bottom: band(img.height - fifth, img.height) };
  }, Buffer.from(png).toString('base64'));
}
