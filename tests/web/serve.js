// A static file server for the web build (no dependencies): 127.0.0.1 only, the right types for
// wasm, data and the manifest, no caching, never a file outside the served folder. A file's
// precompressed copy (name.gz, made by the build) goes to a browser that takes gzip. The test
// reads what it sent (`server.sent`: path and bytes on the wire, headers aside), can switch
// the folder it serves (`server.setRoot`), as a host does when a new build goes up, and can
// drop every connection (`server.setOffline`): the network gone for the page and its worker.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

function serve(root, port = 0) {
  let base = path.resolve(root);
  const sent = [];
  let offline = false;
  const server = http.createServer((req, res) => {
    if (offline) {
      server.refused++;
      req.socket.destroy();  // as a network that is not there
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (pathname === "/") pathname = "/jetwash.html";
    const file = path.resolve(base, "." + pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
    };
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz");
    fs.readFile(gzip ? file + ".gz" : file, (error, body) => {
      if (error) {
        res.writeHead(404).end();
        return;
      }
      if (gzip) {
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      sent.push({ path: pathname, bytes: body.length, gzip });
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  server.sent = sent;
  server.refused = 0;
  server.setOffline = (on) => { offline = on; };
  server.setRoot = (folder) => { base = path.resolve(folder); };
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then((server) => {
    console.log(`Jetwash is served at http://127.0.0.1:${server.address().port}/jetwash.html (Ctrl+C stops)`);
  });
}
