// The dots a page shows: its pixels in a rectangle, read from a screenshot,
// for the tests that hold what the browser draws against a font's dots.

// The dots of the page's pixels in the rectangle: set where darker than half.
export async function dotsAt(page, rect) {
  const png = await page.screenshot({ clip: rect });
  return page.evaluate(
    async ({ data, width, height }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, width, height).data;
      const rows = [];
      for (let y = 0; y < height; ++y) {
        let row = '';
        for (let x = 0; x < width; ++x) row += pixels[(y * width + x) * 4] < 128 ? '#' : '-';
        rows.push(row);
      }
      return rows;
    },
    { data: png.toString('base64'), width: rect.width, height: rect.height },
  );
}
