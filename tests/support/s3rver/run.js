'use strict';
// The S3-compatible store of the presigned-link test: node run.js DIRECTORY BUCKET
// Serves DIRECTORY on 127.0.0.1 on a free port with BUCKET created, checks every request's SigV4
// signature (access key S3RVER, secret S3RVER) and prints "port N" once it accepts connections.
// It stops when its standard input closes, so it never outlives the test that started it.
const S3rver = require('@20minutes/s3rver');

const [directory, bucket] = process.argv.slice(2);
new S3rver({ address: '127.0.0.1', port: 0, directory, silent: true, configureBuckets: [{ name: bucket }] })
  .run()
  .then(
    ({ port }) => {
      console.log(`port ${port}`);
      process.stdin.on('end', () => process.exit(0)).resume();
    },
    (error) => {
      console.error(error.message);
      process.exit(1);
    },
  );
